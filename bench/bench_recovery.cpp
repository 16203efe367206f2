// What keeping unsaved edits safe from a crash costs while typing: typing at
// the end of the 100 MB file through the edit view's real key events, with
// the recovery recorder on (journal in memory, written and synced by its
// timer as the user would get it) and off, in the same run; and how long
// the event loop stops while a snapshot of the whole text is written.
//
// Reads bench/data/crlf-100M.xml; make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
// The recovery files go to a temporary state folder and are deleted.

#include "RunFixtures.h"
#include "ShownEditView.h"
#include "StallMeter.h"
#include "recovery/CDocRecovery.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/ContentHash.h"
#include "textbuffer/TextBufferDefs.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string BenchFile()
{
    return BenchDataPath("crlf-100M.xml");
}

// The 100 MB text in a shown edit view, loaded once for every run.
struct LoadedView {
    LoadedView()
    {
        char szState[] = "/tmp/quillet-bench-state-XXXXXX";
        if (mkdtemp(szState)) {
            strStateHome = szState;
            setenv("XDG_STATE_HOME", szState, 1);
        }
        bLoaded = view.buffer.LoadText(BenchFile().c_str(), LINEEND_DETECT);
    }
    ~LoadedView() { std::filesystem::remove_all(strStateHome); }
    std::string strStateHome;
    ShownEditView view{1, LINEEND_CRLF};
    bool bLoaded = false;
};

LoadedView& Loaded()
{
    static LoadedView& s_loaded = CRunFixtures::Keep<LoadedView>();
    return s_loaded;
}

// The loaded text, or null when the benchmark is skipped.
LoadedView* LoadedOrSkip(benchmark::State& state)
{
    if (!NeedBenchFile(state, BenchFile(), FileSize(BenchFile())))
        return nullptr;
    LoadedView& loaded = Loaded();
    if (!loaded.bLoaded) {
        state.SkipWithError("LoadText failed");
        return nullptr;
    }
    return &loaded;
}

void CaretToEnd(ShownEditView& v)
{
    const int nLast = v.buffer.LineCount() - 1;
    const CPoint pt(v.buffer.LineLength(nLast), nLast);
    v.view.SetSelAnchor(pt);
    v.view.ChangeSelection(pt, pt);
    v.view.PlaceCaret(pt);
    v.view.BringIntoView(pt);
}

// A character typed and erased again at the end of the text, with
// repainting and the event loop's timers; state.range(0) turns the
// recorder on.
void BM_TypeAtEndOf100MB(benchmark::State& state)
{
    LoadedView* pLoaded = LoadedOrSkip(state);
    if (!pLoaded)
        return;
    ShownEditView& v = pLoaded->view;
    std::unique_ptr<CDocRecovery> pRecovery;
    if (state.range(0)) {
        pRecovery = std::make_unique<CDocRecovery>(v.buffer);
        pRecovery->Restart(BenchFile(), v.buffer.LoadedFile(), v.buffer.LoadedHash());
    }
    CaretToEnd(v);
    for (auto _ : state) {
        v.Key(Qt::Key_X);
        v.Key(Qt::Key_Backspace);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["recorder"] = double(state.range(0));
    state.counters["journal_bytes"] = pRecovery ? double(FileSize(pRecovery->FilePath())) : 0;
}
BENCHMARK(BM_TypeAtEndOf100MB)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

// A snapshot of the whole 100 MB text, due once its journal outgrows the
// text: here a new untitled text (whose journal may hold 1 MiB) into which
// more than that was pasted. From the paste until the snapshot is in the
// recovery file and synced, the longest turn of the event loop (wall and
// processor time) and the time the whole took (it starts with the timer's
// half-second wait for a pause). state.range(0) turns the recorder on;
// off, the same paste and a second of the event loop show what the rest
// costs.
void BM_SnapshotOf100MB(benchmark::State& state)
{
    LoadedView* pLoaded = LoadedOrSkip(state);
    if (!pLoaded)
        return;
    const long nSize = FileSize(BenchFile());
    CTextBuffer& buffer = pLoaded->view.buffer;
    const std::string strPaste((size_t(1) << 20) + 1, 'x');
    double dStall = 0;
    double dStallCpu = 0;
    double dSafe = 0;
    for (auto _ : state) {
        std::unique_ptr<CDocRecovery> pRecovery;
        if (state.range(0)) {
            pRecovery = std::make_unique<CDocRecovery>(buffer);
            pRecovery->Restart({}, {}, 0);
        }
        const int nLast = buffer.LineCount() - 1;
        const int nChar = buffer.LineLength(nLast);
        int nEndLine = 0;
        int nEndChar = 0;
        buffer.InsertNoUndo(nullptr, nLast, nChar, strPaste.c_str(), nEndLine, nEndChar);
        const auto tStart = std::chrono::steady_clock::now();
        const auto fnSeconds = [&tStart] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        };
        CStallMeter stalls;
        while (pRecovery ? FileSize(pRecovery->FilePath()) <= nSize : fnSeconds() < 1)
            QApplication::processEvents();
        dSafe = std::max(dSafe, fnSeconds());
        dStall = std::max(dStall, stalls.LongestSeconds());
        dStallCpu = std::max(dStallCpu, stalls.LongestCpuSeconds());
        buffer.RemoveNoUndo(nullptr, nLast, nChar, nEndLine, nEndChar);
    }
    state.counters["recorder"] = double(state.range(0));
    state.counters["longest_stall_ms"] = dStall * 1000;
    state.counters["longest_stall_cpu_ms"] = dStallCpu * 1000;
    state.counters["safe_ms"] = dSafe * 1000;
    state.counters["peak_rss_MiB"] = ProcStatusMiB("VmHWM:");
}
BENCHMARK(BM_SnapshotOf100MB)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// What loading now adds to tell later whether the file changed: hashing
// its bytes.
void BM_HashOf100MB(benchmark::State& state)
{
    const long nSize = FileSize(BenchFile());
    if (!NeedBenchFile(state, BenchFile(), nSize))
        return;
    std::ifstream in(BenchFile(), std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state)
        benchmark::DoNotOptimize(CContentHash::Of(strBytes.data(), strBytes.size()));
    state.SetBytesProcessed(state.iterations() * int64_t(strBytes.size()));
}
BENCHMARK(BM_HashOf100MB)->Unit(benchmark::kMillisecond);

} // namespace
