// Costs of typing, Enter, Backspace, Delete and undo through the edit view's
// real key events, in the middle of a large document.
//
//   build/bench/bench_typing --benchmark_counters_tabular=true

#include "RunFixtures.h"
#include "ShownEditView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextEditView.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// An edit view on a document of nLines, the caret in the middle line.
struct Fixture : ShownEditView {
    explicit Fixture(int nLines) : ShownEditView(nLines, LINEEND_CRLF) {}
};

Fixture& Million()
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>(1000000);
    return s_fixture;
}

// One character typed and erased again, with repainting.
void BM_TypeAndBackspace(benchmark::State& state)
{
    Fixture& f = Million();
    f.CaretToMiddle();
    for (auto _ : state) {
        f.Key(Qt::Key_X);
        f.Key(Qt::Key_Backspace);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TypeAndBackspace)->Unit(benchmark::kMicrosecond);

// Enter splits the middle line; Backspace joins it again: the line count
// changes twice in a million lines.
void BM_EnterAndJoin(benchmark::State& state)
{
    Fixture& f = Million();
    f.CaretToMiddle();
    for (auto _ : state) {
        f.Key(Qt::Key_Return);
        f.Key(Qt::Key_Backspace);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EnterAndJoin)->Unit(benchmark::kMicrosecond);

// A typed word undone and redone as one group.
void BM_UndoRedoTypedWord(benchmark::State& state)
{
    Fixture& f = Million();
    f.CaretToMiddle();
    QTest::keyClicks(f.view.GetWidget(), QStringLiteral(" word"));
    for (auto _ : state) {
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        f.Key(Qt::Key_Y, Qt::ControlModifier);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoTypedWord)->Unit(benchmark::kMicrosecond);

// Select All, Delete and Undo on a document of state.range(0) lines.
void BM_DeleteAllAndUndo(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.Key(Qt::Key_A, Qt::ControlModifier);
        f.Key(Qt::Key_Delete);
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_DeleteAllAndUndo)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
