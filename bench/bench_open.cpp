// Opening a big file: reading it beside the current text, parsing it into
// the element tree and the line-depth map, and putting both in place, with
// the progress display and its turns of the event loop.
//
// Reads bench/data/crlf-100M.xml and, when present, bench/data/crlf-1G.xml:
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
//   python3 bench/genxml.py --size 1G --seed 1 -o bench/data/crlf-1G.xml
// The peak memory is the whole process's: run one size per process, e.g.
//   build/bench/bench_open --benchmark_filter=BM_Open/1000
#include "BenchSupport.h"
#include "xml/CQuilletDoc.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The recovery journal and the settings of the run stay in a folder of
// their own, removed at the end.
void UseRunDir()
{
    static QTemporaryDir s_dir;
    qputenv("XDG_STATE_HOME", s_dir.filePath(QStringLiteral("state")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", s_dir.filePath(QStringLiteral("config")).toLocal8Bit());
}

std::string BenchFile(int nMegabytes)
{
    return BenchDataPath(nMegabytes >= 1000 ? "crlf-" + std::to_string(nMegabytes / 1000) + "G.xml"
                                            : "crlf-" + std::to_string(nMegabytes) + "M.xml");
}

void BM_Open(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    UseRunDir();
    const double dBaseMiB = ProcStatusMiB("VmRSS:");
    double dOpenMiB = 0;
    size_t nItems = 0;
    for (auto _ : state) {
        CQuilletDoc doc;
        if (!doc.OnOpenDocument(strPath)) {
            state.SkipWithError("the file did not open");
            return;
        }
        state.PauseTiming();
        dOpenMiB = ProcStatusMiB("VmRSS:") - dBaseMiB;
        nItems = doc.m_ElementTree.GetCount();
        state.ResumeTiming();
    }
    const double dFileMiB = nSize / 1048576.0;
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["items"] = static_cast<double>(nItems);
    // What the open document holds, and the most the process held, against
    // the file's size; the process held dBaseMiB before the first open.
    state.counters["open_per_file_byte"] = dOpenMiB / dFileMiB;
    state.counters["peak_per_file_byte"] = (ProcStatusMiB("VmHWM:") - dBaseMiB) / dFileMiB;
    state.counters["base_MiB"] = dBaseMiB;
}
BENCHMARK(BM_Open)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
