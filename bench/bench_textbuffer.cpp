// Loading, saving and typing into the text buffer on big texts.
//
// The load and save benchmarks read bench/data/crlf-100M.xml (or the file
// named by QUILLET_BENCH_XML); make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
// xmllint --noout --stream runs on the same file in the same run, to compare.
#include "textbuffer/CTextBuffer.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>

extern char** environ;

namespace {

std::string BenchFile()
{
    const char* pszPath = std::getenv("QUILLET_BENCH_XML");
    return pszPath ? pszPath : QUILLET_BENCH_DATA "/crlf-100M.xml";
}

long FileSize(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Resident and peak resident memory of this process, in MiB.
double StatusMiB(const char* pszField)
{
    std::ifstream in("/proc/self/status");
    std::string strLine;
    const size_t nLen = std::strlen(pszField);
    while (std::getline(in, strLine))
        if (strLine.compare(0, nLen, pszField) == 0)
            return std::atof(strLine.c_str() + nLen + 1) / 1024.0;
    return 0;
}

bool NeedFile(benchmark::State& state, long nSize)
{
    if (nSize >= 0)
        return true;
    state.SkipWithError("no benchmark file: python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml");
    return false;
}

void BM_LoadText(benchmark::State& state)
{
    const std::string strPath = BenchFile();
    const long nSize = FileSize(strPath);
    if (!NeedFile(state, nSize))
        return;
    double dGrowth = 0;
    int nLines = 0;
    for (auto _ : state) {
        auto pBuffer = std::make_unique<CTextBuffer>();
        const double dBefore = StatusMiB("VmRSS:");
        if (!pBuffer->LoadText(strPath.c_str(), LINEEND_DETECT)) {
            state.SkipWithError("LoadText failed");
            return;
        }
        dGrowth = StatusMiB("VmRSS:") - dBefore;
        nLines = pBuffer->LineCount();
        state.PauseTiming();
        pBuffer.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["lines"] = nLines;
    state.counters["rss_growth_MiB"] = dGrowth;
    state.counters["rss_per_file_byte"] = dGrowth * 1048576.0 / nSize;
    state.counters["peak_rss_MiB"] = StatusMiB("VmHWM:");
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_XmllintStream(benchmark::State& state)
{
    const std::string strPath = BenchFile();
    const long nSize = FileSize(strPath);
    if (!NeedFile(state, nSize))
        return;
    for (auto _ : state) {
        char szTool[] = "xmllint";
        char szNoOut[] = "--noout";
        char szStream[] = "--stream";
        std::string strArg = strPath;
        char* argv[] = {szTool, szNoOut, szStream, strArg.data(), nullptr};
        pid_t pid = 0;
        int nStatus = 0;
        if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &nStatus, 0) < 0 ||
            !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) {
            state.SkipWithError("xmllint --noout --stream failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * nSize);
}
BENCHMARK(BM_XmllintStream)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SavedText(benchmark::State& state)
{
    const std::string strPath = BenchFile();
    const long nSize = FileSize(strPath);
    if (!NeedFile(state, nSize))
        return;
    CTextBuffer buffer;
    if (!buffer.LoadText(strPath.c_str(), LINEEND_DETECT)) {
        state.SkipWithError("LoadText failed");
        return;
    }
    for (auto _ : state) {
        std::string strText;
        buffer.SavedText(strText);
        benchmark::DoNotOptimize(strText.data());
        state.PauseTiming();
        strText = std::string();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * nSize);
}
BENCHMARK(BM_SavedText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The pieces a save writes to the file, without the disk.
void BM_WriteSavedText(benchmark::State& state)
{
    const std::string strPath = BenchFile();
    const long nSize = FileSize(strPath);
    if (!NeedFile(state, nSize))
        return;
    CTextBuffer buffer;
    if (!buffer.LoadText(strPath.c_str(), LINEEND_DETECT)) {
        state.SkipWithError("LoadText failed");
        return;
    }
    for (auto _ : state) {
        size_t nTotal = 0;
        buffer.WriteSavedText([&](const char* pch, size_t nLen) {
            benchmark::DoNotOptimize(pch);
            nTotal += nLen;
            return true;
        });
        benchmark::DoNotOptimize(nTotal);
    }
    state.SetBytesProcessed(state.iterations() * nSize);
}
BENCHMARK(BM_WriteSavedText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Typing: one character at a time at random places of a 1,000,000-line
// text, recorded for undo as typing is.
void BM_InsertCharacter(benchmark::State& state)
{
    const int nLines = 1000000;
    char szPath[] = "/tmp/quillet-bench-XXXXXX";
    const int fd = mkstemp(szPath);
    if (fd < 0) {
        state.SkipWithError("cannot create a temporary file");
        return;
    }
    close(fd);
    {
        std::ofstream out(szPath, std::ios::binary);
        for (int i = 0; i < nLines; ++i)
            out << "    <item id=\"" << i << "\" name=\"entry\">some text of the line</item>\r\n";
    }
    CTextBuffer buffer;
    const bool bLoaded = buffer.LoadText(szPath, LINEEND_DETECT);
    unlink(szPath);
    if (!bLoaded) {
        state.SkipWithError("LoadText failed");
        return;
    }
    std::mt19937 rng(1);
    for (auto _ : state) {
        const int nLine = static_cast<int>(rng() % buffer.LineCount());
        const int nChar = static_cast<int>(rng() % (buffer.LineLength(nLine) + 1));
        int nEndLine = 0;
        int nEndChar = 0;
        buffer.InsertString(nullptr, nLine, nChar, "x", nEndLine, nEndChar, EA_TYPING);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertCharacter)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
