// Parsing a big document into the element tree and the line-depth map.
//
// Reads bench/data/crlf-10M.xml, crlf-100M.xml and crlf-1G.xml; make them with
//   python3 bench/genxml.py --size 10M --seed 1 -o bench/data/crlf-10M.xml
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
//   python3 bench/genxml.py --size 1G --seed 1 -o bench/data/crlf-1G.xml
// xmllint --noout --stream runs on the same files in the same run, to compare.
// Times are CPU times (the machine may be busy with other work), except for
// the Elapsed ones: the tree is built on a second thread while the first
// parses, so the time until the tree is complete is a wall-clock time, set
// against xmllint's own wall-clock time in the same run.
#include "BenchSupport.h"
#include "StallMeter.h"
#include "app/CMainFrame.h"
#include "res/ResourceData.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CElementTreeModel.h"
#include "xmlui/CLeftView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string BenchFile(int nMegabytes)
{
    return BenchDataPath(nMegabytes >= 1000 ? "crlf-" + std::to_string(nMegabytes / 1000) + "G.xml"
                                            : "crlf-" + std::to_string(nMegabytes) + "M.xml");
}

bool LoadDocument(benchmark::State& state, CQuilletDoc& doc, const std::string& strPath)
{
    if (doc.TextBuffer().LoadText(strPath.c_str(), LINEEND_DETECT))
        return true;
    state.SkipWithError("LoadText failed");
    return false;
}

void ReportTree(benchmark::State& state, size_t nItems, size_t nTreeBytes, long nSize, double dTreeMiB)
{
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["items"] = static_cast<double>(nItems);
    // What the tree and the map hold on to, against the size of the file.
    state.counters["tree_MiB"] = dTreeMiB;
    state.counters["tree_per_file_byte"] = dTreeMiB * 1048576.0 / nSize;
    state.counters["peak_rss_MiB"] = ProcStatusMiB("VmHWM:");
    state.counters["tree_bytes_per_item"] = nItems ? double(nTreeBytes) / double(nItems) : 0.0;
}

// The first parse of a document, as after Open: the tree's memory is new.
void BM_FirstParse(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    double dTreeMiB = 0;
    size_t nItems = 0;
    size_t nTreeBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = std::make_unique<CQuilletDoc>();
        if (!LoadDocument(state, *pDoc, strPath))
            return;
        const double dBefore = ProcStatusMiB("VmRSS:");
        state.ResumeTiming();
        if (!pDoc->ParseDocument()) {
            state.SkipWithError("the document did not parse");
            return;
        }
        state.PauseTiming();
        dTreeMiB = ProcStatusMiB("VmRSS:") - dBefore;
        nItems = pDoc->ElementTree().GetCount();
        nTreeBytes = pDoc->ElementTree().GetMemorySize();
        pDoc.reset();
        state.ResumeTiming();
    }
    ReportTree(state, nItems, nTreeBytes, nSize, dTreeMiB);
}
BENCHMARK(BM_FirstParse)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

double ThreadCpuSeconds()
{
    timespec time = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// The first parse until its tree is complete, by the clock on the wall, and
// the processor time of the thread that parses.
void BM_FirstParseElapsed(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    double dParserCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = std::make_unique<CQuilletDoc>();
        if (!LoadDocument(state, *pDoc, strPath))
            return;
        const double dCpuBefore = ThreadCpuSeconds();
        state.ResumeTiming();
        if (!pDoc->ParseDocument()) {
            state.SkipWithError("the document did not parse");
            return;
        }
        state.PauseTiming();
        dParserCpu += ThreadCpuSeconds() - dCpuBefore;
        pDoc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["parser_thread_cpu_ms"] = dParserCpu * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstParseElapsed)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// File > Open in the shown main window, from the call until the tree is
// complete: the text shows first, its tree is read after. Memory is what
// the process holds after the open, against the file's size; run one size
// per process (the 1 GB file: --benchmark_filter=UntilTheTree/1000).
void BM_OpenInTheWindowUntilTheTree(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    InitResourceData();
    CQuilletDoc doc;
    CMainFrame frame;
    if (!frame.LoadFrame(IDR_MAINFRAME, &doc)) {
        state.SkipWithError("no main window");
        return;
    }
    frame.show();
    frame.InitialUpdateFrame(&doc);
    QCoreApplication::processEvents();
    const double dBaseMiB = ProcStatusMiB("VmRSS:");
    double dOpenMiB = 0;
    double dStall = 0;
    for (auto _ : state) {
        CStallMeter stalls;
        if (!doc.OnOpenDocument(strPath) || doc.ElementTree().GetCount() == 0) {
            state.SkipWithError("the file did not open with its tree");
            return;
        }
        state.PauseTiming();
        dStall = stalls.LongestSeconds();
        QCoreApplication::processEvents();
        dOpenMiB = ProcStatusMiB("VmRSS:") - dBaseMiB;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["open_per_file_byte"] = dOpenMiB * 1048576.0 / static_cast<double>(nSize);
    state.counters["longest_stall_ms"] = dStall * 1000;
}
BENCHMARK(BM_OpenInTheWindowUntilTheTree)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parse Document again on the same text: the tree reuses its memory.
void BM_ParseDocument(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    CQuilletDoc doc;
    if (!LoadDocument(state, doc, strPath))
        return;
    const double dBefore = ProcStatusMiB("VmRSS:");
    doc.ParseDocument();
    const double dTreeMiB = ProcStatusMiB("VmRSS:") - dBefore;
    for (auto _ : state) {
        if (!doc.ParseDocument()) {
            state.SkipWithError("the document did not parse");
            return;
        }
    }
    ReportTree(state, doc.ElementTree().GetCount(), doc.ElementTree().GetMemorySize(), nSize, dTreeMiB);
}
BENCHMARK(BM_ParseDocument)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The tree pane over the parsed document: open the document element (tens
// of thousands of children), jump to its last child and draw the pane.
void BM_TreePaneOpenAndJumpToEnd(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    CQuilletDoc doc;
    if (!LoadDocument(state, doc, strPath))
        return;
    CLeftView tree;
    doc.AddView(&tree);
    tree.OnInitialUpdate();
    tree.resize(300, 800);
    tree.show();
    doc.ParseDocument();
    QCoreApplication::processEvents();
    int nRows = 0;
    for (auto _ : state) {
        const QModelIndex top = tree.GetModel()->index(0, 0, {});
        tree.expand(top);
        nRows = tree.GetModel()->rowCount(top);
        tree.setCurrentIndex(tree.GetModel()->index(nRows - 1, 0, top));
        tree.scrollToBottom();
        tree.repaint();
        state.PauseTiming();
        tree.collapse(top);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = nRows;
    doc.RemoveView(&tree);
}
BENCHMARK(BM_TreePaneOpenAndJumpToEnd)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_XmllintStream(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    if (NeedBenchFile(state, strPath, FileSize(strPath)))
        TimeXmllint(state, {"--noout", "--stream"}, strPath);
}
// Timed by xmllint's CPU time, as the parses above are by this process's.
BENCHMARK(BM_XmllintStream)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();

// By the clock on the wall, from its start to its exit, as BM_FirstParseElapsed.
void BM_XmllintStreamElapsed(benchmark::State& state)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    if (!NeedBenchFile(state, strPath, FileSize(strPath)))
        return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!SpawnAndWait({"xmllint", "--noout", "--stream", strPath})) {
            state.SkipWithError("xmllint failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * FileSize(strPath));
}
BENCHMARK(BM_XmllintStreamElapsed)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
