// Opening and saving the 100 MB file in UTF-16LE and in ISO-8859-1 against
// the same steps on its UTF-8 original, one file per process run after run.
//
// Reads bench/data/crlf-100M.xml (made as for bench_textbuffer) and its two
// encoded copies, which it makes beside it when they are missing: the
// UTF-16LE copy with a byte-order mark, the Latin-1 one with '?' for the
// characters Latin-1 lacks; both declare their encoding.
#include "BenchSupport.h"
#include "BufferLoads.h"
#include "textbuffer/CTextBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const char* const kFiles[] = {"crlf-100M.xml", "utf16le-100M.xml", "latin1-100M.xml"};

bool MakeCopies(const std::string& strSource)
{
    const std::string strScript =
        "import sys\n"
        "d = sys.argv[2]\n"
        "t = open(sys.argv[1], 'rb').read().decode('utf-8')\n"
        "h = '<?xml version=\"1.0\" encoding=\"UTF-8\"?>'\n"
        "open(d + '/utf16le-100M.xml', 'wb').write(b'\\xff\\xfe' + t.replace(h, h.replace('UTF-8', 'UTF-16'), 1)"
        ".encode('utf-16-le'))\n"
        "open(d + '/latin1-100M.xml', 'wb').write(t.replace(h, h.replace('UTF-8', 'ISO-8859-1'), 1)"
        ".encode('latin-1', 'replace'))\n";
    return SpawnAndWait({"python3", "-c", strScript, strSource, BenchDataPath("")});
}

bool NeedFiles(benchmark::State& state)
{
    const std::string strSource = BenchDataPath(kFiles[0]);
    if (!NeedBenchFile(state, strSource, FileSize(strSource)))
        return false;
    if (FileSize(BenchDataPath(kFiles[1])) > 0 && FileSize(BenchDataPath(kFiles[2])) > 0)
        return true;
    if (!MakeCopies(strSource)) {
        state.SkipWithError("cannot make the encoded copies");
        return false;
    }
    return true;
}

// Load, then save as the document's Save does: first the check that the
// file's encoding holds the whole text, then the writing, to a file (second
// argument 1), whose bytes are the file's own again, or to nowhere (0),
// which leaves out what the disk costs.
void BM_OpenAndSave(benchmark::State& state)
{
    if (!NeedFiles(state))
        return;
    const std::string strPath = BenchDataPath(kFiles[state.range(0)]);
    const std::string strOut = strPath + ".saved";
    const bool bToFile = state.range(1) != 0;
    const long nSize = FileSize(strPath);
    double dCheckMs = 0;
    double dWriteMs = 0;
    const double dGrowth = TimeLoads(state, strPath, [&](CTextBuffer& buffer) {
        CLapTimer timer;
        if (!buffer.IsEncodable()) {
            state.SkipWithError("the text is said not to be encodable");
            return false;
        }
        dCheckMs += timer.Lap();
        long nWritten = 0;
        FILE* pFile = bToFile ? std::fopen(strOut.c_str(), "wb") : nullptr;
        const bool bSaved = (pFile || !bToFile) && buffer.WriteSavedText([pFile, &nWritten](const char* pch, size_t nLen) {
            nWritten += static_cast<long>(nLen);
            benchmark::DoNotOptimize(pch);
            return !pFile || std::fwrite(pch, 1, nLen, pFile) == nLen;
        });
        if (pFile)
            std::fclose(pFile);
        dWriteMs += timer.Lap();
        if (!bSaved || nWritten != nSize || (bToFile && FileSize(strOut) != nSize)) {
            state.SkipWithError("saving failed or changed the size");
            return false;
        }
        return true;
    });
    std::remove(strOut.c_str());
    state.SetLabel(std::string(kFiles[state.range(0)]) + (bToFile ? " to a file" : " to nowhere"));
    state.counters["check_ms"] = benchmark::Counter(dCheckMs, benchmark::Counter::kAvgIterations);
    state.counters["write_ms"] = benchmark::Counter(dWriteMs, benchmark::Counter::kAvgIterations);
    state.counters["rss_growth_MiB"] = dGrowth;
    state.counters["file_MiB"] = nSize / 1048576.0;
    state.counters["peak_rss_MiB"] = ProcStatusMiB("VmHWM:");
}
BENCHMARK(BM_OpenAndSave)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
