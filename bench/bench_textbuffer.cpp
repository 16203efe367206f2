// Loading, saving and typing into the text buffer on big texts.
//
// The load and save benchmarks read bench/data/crlf-100M.xml (or the file
// named by QUILLET_BENCH_XML); make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
// xmllint --noout --stream runs on the same file in the same run, to compare.
#include "BenchSupport.h"
#include "BufferLoads.h"
#include "textbuffer/CTextBuffer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string BenchFile()
{
    const char* pszPath = std::getenv("QUILLET_BENCH_XML");
    // The result is a std::string of its own, so it doesn't depend on the environment staying
    // unchanged after the call.
    return pszPath ? pszPath : BenchDataPath("crlf-100M.xml");
}

// The benchmark file loaded into buffer; false, skipping, when there is none.
bool LoadBenchFile(benchmark::State& state, CTextBuffer& buffer, long& nSize)
{
    const std::string strPath = BenchFile();
    nSize = FileSize(strPath);
    return NeedBenchFile(state, strPath, nSize) && LoadOrSkip(state, buffer, strPath);
}

void BM_LoadText(benchmark::State& state)
{
    const std::string strPath = BenchFile();
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    int nLines = 0;
    const double dGrowth = TimeLoads(state, strPath, [&nLines](CTextBuffer& buffer) {
        nLines = buffer.LineCount();
        return true;
    });
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["lines"] = nLines;
    state.counters["rss_growth_MiB"] = dGrowth;
    state.counters["rss_per_file_byte"] = dGrowth * 1048576.0 / nSize;
    state.counters["peak_rss_MiB"] = ProcStatusMiB("VmHWM:");
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_XmllintStream(benchmark::State& state)
{
    const std::string strPath = BenchFile();
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    for (auto _ : state) {
        if (!SpawnAndWait({"xmllint", "--noout", "--stream", strPath})) {
            state.SkipWithError("xmllint --noout --stream failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * nSize);
}
// The parsing happens in a child process, whose work this process's own CPU time would miss; hence
// wall time, which also includes starting the child.
BENCHMARK(BM_XmllintStream)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SavedText(benchmark::State& state)
{
    CTextBuffer buffer;
    long nSize = 0;
    if (!LoadBenchFile(state, buffer, nSize))
        return;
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
    CTextBuffer buffer;
    long nSize = 0;
    if (!LoadBenchFile(state, buffer, nSize))
        return;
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
    // mkstemp is used for its unique name; the stream below opens the file again by that name.
    close(fd);
    {
        // The inner block closes the stream, which flushes the last lines to the file before
        // LoadText reads it.
        std::ofstream out(szPath, std::ios::binary);
        for (int i = 0; i < nLines; ++i)
            out << "    <item id=\"" << i << "\" name=\"entry\">some text of the line</item>\r\n";
    }
    CTextBuffer buffer;
    const bool bLoaded = buffer.LoadText(szPath, LINEEND_DETECT);
    // Removed before the result is checked, so a failed load leaves no file behind either.
    unlink(szPath);
    if (!bLoaded) {
        state.SkipWithError("LoadText failed");
        return;
    }
    // A fixed seed gives the same sequence of places in every run.
    std::mt19937 rng(1);
    for (auto _ : state) {
        const int nLine = static_cast<int>(rng() % buffer.LineCount());
        // The + 1 allows the place after the last character (length 50 gives 0 to 50) and avoids a
        // modulo by zero on an empty line.
        const int nChar = static_cast<int>(rng() % (buffer.LineLength(nLine) + 1));
        int nEndLine = 0;
        int nEndChar = 0;
        buffer.InsertString(nullptr, nLine, nChar, "x", nEndLine, nEndChar, EA_TYPING);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertCharacter)->Unit(benchmark::kNanosecond);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
