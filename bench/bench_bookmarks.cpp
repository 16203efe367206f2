// F2 and Shift+F2 through the view's real key events between two free
// bookmarks at the two ends of a 1,000,000-line text, with repainting: each
// press searches the flags of all the lines between them. Times are CPU
// times (the machine may be busy with other work).
//
//   build/bench/bench_bookmarks

#include "RunFixtures.h"
#include "ShownView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextView.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int LINES = 1000000;

struct Fixture : ShownView<CTextView> {
    Fixture() : ShownView(LINES, LINEEND_CRLF)
    {
        for (int nLine : {0, LINES - 1}) {
            view.PlaceCaret(CPoint(0, nLine));
            Key(Qt::Key_F2, Qt::ControlModifier);
        }
    }
    // The caret at the start of nLine, in view and painted.
    void ShowLine(int nLine)
    {
        view.PlaceCaret(CPoint(0, nLine));
        view.BringIntoView(CPoint(0, nLine));
        QApplication::processEvents();
    }
    void Key(Qt::Key nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view.GetWidget(), nKey, modifiers);
    }
};

Fixture& Million()
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>();
    return s_fixture;
}

// One press from the bookmark on the first line, in view, to the one on the
// last line: the search, the scroll and the repaint of the window.
void BM_NextBookmarkAcrossTheText(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state) {
        state.PauseTiming();
        f.ShowLine(0);
        state.ResumeTiming();
        f.Key(Qt::Key_F2);
        QApplication::processEvents();
    }
    if (f.view.CaretPos() != CPoint(0, LINES - 1))
        state.SkipWithError("F2 did not reach the last line");
}
BENCHMARK(BM_NextBookmarkAcrossTheText)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// And back with Shift+F2.
void BM_PrevBookmarkAcrossTheText(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state) {
        state.PauseTiming();
        f.ShowLine(LINES - 1);
        state.ResumeTiming();
        f.Key(Qt::Key_F2, Qt::ShiftModifier);
        QApplication::processEvents();
    }
    if (f.view.CaretPos() != CPoint(0, 0))
        state.SkipWithError("Shift+F2 did not reach the first line");
}
BENCHMARK(BM_PrevBookmarkAcrossTheText)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The buffer's search alone.
void BM_NextFreeBookmarkSearch(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.buffer.NextFreeBookmark(0));
}
BENCHMARK(BM_NextFreeBookmarkSearch)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
