// What keeping unsaved edits safe from a crash costs while typing: typing at
// the end of the 100 MB file through the edit view's real key events, with
// the recovery recorder on (journal in memory, written and synced by its
// timer as the user would get it) and off, in the same run.
//
// Reads bench/data/crlf-100M.xml; make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
// The recovery files go to a temporary state folder and are deleted.

#include "ShownEditView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/ContentHash.h"
#include "textbuffer/TextBufferDefs.h"
#include "xml/CDocRecovery.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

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
    static LoadedView s_loaded;
    return s_loaded;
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
    const long nSize = FileSize(BenchFile());
    if (!NeedBenchFile(state, BenchFile(), nSize))
        return;
    LoadedView& loaded = Loaded();
    if (!loaded.bLoaded) {
        state.SkipWithError("LoadText failed");
        return;
    }
    ShownEditView& v = loaded.view;
    std::unique_ptr<CDocRecovery> pRecovery;
    if (state.range(0)) {
        pRecovery = std::make_unique<CDocRecovery>(v.buffer);
        pRecovery->Restart(BenchFile(), v.buffer.LoadedFile());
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
