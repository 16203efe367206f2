// Keys, clicks and paints on one line of 100 MB of markup, each followed by
// the repaint of a 50-row window.
//
//   build/bench/bench_longline --benchmark_counters_tabular=true

#include "BenchSupport.h"
#include "RunFixtures.h"
#include "XmlRowsFixture.h"
#include "textview/CTextEditView.h"

#include <QTest>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 50;

std::string LongLine(size_t nBytes)
{
    std::string s = "<r>";
    s.reserve(nBytes + 32);
    while (s.size() < nBytes)
        s += "<a x=\"1\">text</a>";
    return s + "</r>\r\n";
}

struct Fixture : XmlRowsFixture<CTextEditView> {
    Fixture() : XmlRowsFixture(LongLine(100000000), kRows) { view.GetWidget()->setFocus(); }
    void Key(Qt::Key nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view.GetWidget(), nKey, modifiers);
        Paint();
    }
};

Fixture& Shared()
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>();
    return s_fixture;
}

// The first End after opening walks and scans the whole line once.
void BM_FirstEnd(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.view.BindBuffer(&f.buffer);
        f.Key(Qt::Key_End);
    }
}
BENCHMARK(BM_FirstEnd)->Iterations(2)->Unit(benchmark::kMillisecond);

// Each iteration is two keys, each with its repaint.
void BM_EndHome(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.Key(Qt::Key_End);
        f.Key(Qt::Key_Home);
    }
}
BENCHMARK(BM_EndHome)->Unit(benchmark::kMicrosecond);

void BM_CtrlEndCtrlHome(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.Key(Qt::Key_End, Qt::ControlModifier);
        f.Key(Qt::Key_Home, Qt::ControlModifier);
    }
}
BENCHMARK(BM_CtrlEndCtrlHome)->Unit(benchmark::kMicrosecond);

// A click at the end of the line, scrolled there.
void BM_ClickAtEnd(benchmark::State& state)
{
    Fixture& f = Shared();
    f.Key(Qt::Key_End);
    const QPoint pt = f.view.GetWnd()->viewport()->rect().center();
    for (auto _ : state) {
        QTest::mouseClick(f.view.GetWnd()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(pt.x(), 2));
        f.Paint();
    }
}
BENCHMARK(BM_ClickAtEnd)->Unit(benchmark::kMicrosecond);

// A typed character and Backspace (Arg 0: at the end, 1: at the start).
void BM_TypeAndBackspace(benchmark::State& state)
{
    Fixture& f = Shared();
    const Qt::Key nWhere = state.range(0) == 0 ? Qt::Key_End : Qt::Key_Home;
    f.Key(nWhere);
    for (auto _ : state) {
        f.Key(Qt::Key_X);
        f.Key(Qt::Key_Backspace);
    }
}
BENCHMARK(BM_TypeAndBackspace)->Arg(0)->Arg(1)->ArgNames({"end_start"})->Unit(benchmark::kMicrosecond);

// A typed character and its Undo (Arg 0: at the end, 1: at the start).
void BM_TypeAndUndo(benchmark::State& state)
{
    Fixture& f = Shared();
    f.Key(state.range(0) == 0 ? Qt::Key_End : Qt::Key_Home);
    for (auto _ : state) {
        f.Key(Qt::Key_X);
        f.Key(Qt::Key_Z, Qt::ControlModifier);
    }
}
BENCHMARK(BM_TypeAndUndo)->Arg(0)->Arg(1)->ArgNames({"end_start"})->Unit(benchmark::kMicrosecond);

// Typing at the start, then End: the checkpoints behind the edit are redone.
void BM_TypeAtStartThenEnd(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.Key(Qt::Key_Home);
        f.Key(Qt::Key_X);
        f.Key(Qt::Key_End);
        f.Key(Qt::Key_Home);
        f.Key(Qt::Key_Backspace);
    }
}
BENCHMARK(BM_TypeAtStartThenEnd)->Unit(benchmark::kMillisecond);

// The 50-row window scrolled to a column (Arg: tenths of the line).
void BM_PaintAlong(benchmark::State& state)
{
    Fixture& f = Shared();
    f.view.ScrollColumnsTo(int(int64_t(f.buffer.LineLength(0)) * state.range(0) / 10), true);
    f.Paint();
    for (auto _ : state)
        f.Paint();
    state.counters["RSS_MiB"] = ProcStatusMiB("VmRSS:");
}
BENCHMARK(BM_PaintAlong)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

} // namespace
