// Keys, clicks and paints on one long line, each followed by the repaint
// of a 50-row window. The line (Arg "line") is 100 MB of markup, 500 MB of
// it, or 10 million TABs or multi-byte UTF-8 characters between <r> and </r>.
//
//   build/bench/bench_longline --benchmark_counters_tabular=true
//   build/bench/bench_longline --benchmark_filter='line:0'   (the 100 MB line only)

#include "BenchSupport.h"
#include "RunFixtures.h"
#include "XmlRowsFixture.h"
#include "platform/CWndView.h"
#include "textview/CTextEditView.h"

#include <QCoreApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 50;
// Typed keys are counted, not timed: where a key costs a walk of the whole
// line (10M tabs, today), the time-based count ran for minutes.
constexpr int kTypedPairs = 50;

enum LineKind { MARKUP_100MB, MARKUP_500MB, TABS_10M, UTF8_10M, LINE_KINDS };
const char* const kLineNames[LINE_KINDS] = {"markup 100 MB", "markup 500 MB", "10M tabs", "10M UTF-8"};

std::string Markup(size_t nBytes)
{
    std::string s = "<r>";
    s.reserve(nBytes + 32);
    while (s.size() < nBytes)
        s += "<a x=\"1\">text</a>";
    return s + "</r>\r\n";
}

// Ten million characters, each of the pieces in turn.
std::string Repeated(std::initializer_list<const char*> pieces)
{
    std::string s = "<r>";
    for (int i = 0; i < 10000000 / int(pieces.size()); ++i) {
        for (const char* psz : pieces)
            s += psz;
    }
    return s + "</r>\r\n";
}

std::string LineOf(int nKind)
{
    switch (nKind) {
    case MARKUP_500MB:
        return Markup(500000000);
    case TABS_10M:
        return Repeated({"\t"});
    case UTF8_10M:
        return Repeated({"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\xC3\xBC"}); // é € 𝄞 ü
    default:
        return Markup(100000000);
    }
}

struct Fixture : XmlRowsFixture<CTextEditView> {
    explicit Fixture(const std::string& strLine) : XmlRowsFixture(strLine, kRows) { view.GetWidget()->setFocus(); }
    void Key(Qt::Key nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view.GetWidget(), nKey, modifiers);
        Paint();
    }
};

// The fixture of the line the benchmark's first argument names.
Fixture& Shared(benchmark::State& state)
{
    static Fixture* s_arrFixtures[LINE_KINDS] = {};
    const int nKind = static_cast<int>(state.range(0));
    Fixture*& pFixture = s_arrFixtures[nKind];
    if (!pFixture)
        pFixture = &CRunFixtures::Keep<Fixture>(LineOf(nKind));
    state.SetLabel(kLineNames[nKind]);
    return *pFixture;
}

void EachLine(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgName("line");
    for (int nKind = 0; nKind < LINE_KINDS; ++nKind)
        pBench->Arg(nKind);
}

// The first End after opening walks and scans the whole line once.
void BM_FirstEnd(benchmark::State& state)
{
    Fixture& f = Shared(state);
    for (auto _ : state) {
        f.view.BindBuffer(&f.buffer);
        f.Key(Qt::Key_End);
    }
}
BENCHMARK(BM_FirstEnd)->Apply(EachLine)->Iterations(2)->Unit(benchmark::kMillisecond);

// Each iteration is two keys, each with its repaint.
void BM_EndHome(benchmark::State& state)
{
    Fixture& f = Shared(state);
    for (auto _ : state) {
        f.Key(Qt::Key_End);
        f.Key(Qt::Key_Home);
    }
}
BENCHMARK(BM_EndHome)->Apply(EachLine)->Unit(benchmark::kMicrosecond);

void BM_CtrlEndCtrlHome(benchmark::State& state)
{
    Fixture& f = Shared(state);
    for (auto _ : state) {
        f.Key(Qt::Key_End, Qt::ControlModifier);
        f.Key(Qt::Key_Home, Qt::ControlModifier);
    }
}
BENCHMARK(BM_CtrlEndCtrlHome)->Apply(EachLine)->Unit(benchmark::kMicrosecond);

// The first far move after opening, once the idle turns after the open have
// walked the line ahead (Arg "move" 0: End, 1: Ctrl+End, 2: a click at the
// right end of the first row).
void BM_FirstFarMoveAfterIdle(benchmark::State& state)
{
    Fixture& f = Shared(state);
    for (auto _ : state) {
        state.PauseTiming();
        f.view.BindBuffer(&f.buffer);
        f.Paint();
        while (f.view.IsBuildingAhead())
            QCoreApplication::processEvents();
        state.ResumeTiming();
        if (state.range(1) == 0) {
            f.Key(Qt::Key_End);
        } else if (state.range(1) == 1) {
            f.Key(Qt::Key_End, Qt::ControlModifier);
        } else {
            QWidget* pViewport = f.view.GetWnd()->viewport();
            QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, QPoint(pViewport->width() - 2, 2));
            f.Paint();
        }
    }
}
BENCHMARK(BM_FirstFarMoveAfterIdle)
    ->ArgNames({"line", "move"})
    ->ArgsProduct({{MARKUP_100MB, MARKUP_500MB, TABS_10M, UTF8_10M}, {0, 1, 2}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A click at the end of the line, scrolled there.
void BM_ClickAtEnd(benchmark::State& state)
{
    Fixture& f = Shared(state);
    f.Key(Qt::Key_End);
    const QPoint pt = f.view.GetWnd()->viewport()->rect().center();
    for (auto _ : state) {
        QTest::mouseClick(f.view.GetWnd()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(pt.x(), 2));
        f.Paint();
    }
}
BENCHMARK(BM_ClickAtEnd)->Apply(EachLine)->Unit(benchmark::kMicrosecond);

// A typed character and Backspace (Arg 0: at the end, 1: at the start).
void BM_TypeAndBackspace(benchmark::State& state)
{
    Fixture& f = Shared(state);
    const Qt::Key nWhere = state.range(1) == 0 ? Qt::Key_End : Qt::Key_Home;
    f.Key(nWhere);
    for (auto _ : state) {
        f.Key(Qt::Key_X);
        f.Key(Qt::Key_Backspace);
    }
}
BENCHMARK(BM_TypeAndBackspace)
    ->ArgsProduct({{MARKUP_100MB, MARKUP_500MB, TABS_10M, UTF8_10M}, {0, 1}})
    ->ArgNames({"line", "end_start"})
    ->Iterations(kTypedPairs)
    ->Unit(benchmark::kMicrosecond);

// A typed character and its Undo (Arg 0: at the end, 1: at the start).
void BM_TypeAndUndo(benchmark::State& state)
{
    Fixture& f = Shared(state);
    f.Key(state.range(1) == 0 ? Qt::Key_End : Qt::Key_Home);
    for (auto _ : state) {
        f.Key(Qt::Key_X);
        f.Key(Qt::Key_Z, Qt::ControlModifier);
    }
}
BENCHMARK(BM_TypeAndUndo)
    ->ArgsProduct({{MARKUP_100MB, MARKUP_500MB, TABS_10M, UTF8_10M}, {0, 1}})
    ->ArgNames({"line", "end_start"})
    ->Iterations(kTypedPairs)
    ->Unit(benchmark::kMicrosecond);

// Typing at the start, then End: the checkpoints behind the edit are redone.
void BM_TypeAtStartThenEnd(benchmark::State& state)
{
    Fixture& f = Shared(state);
    for (auto _ : state) {
        f.Key(Qt::Key_Home);
        f.Key(Qt::Key_X);
        f.Key(Qt::Key_End);
        f.Key(Qt::Key_Home);
        f.Key(Qt::Key_Backspace);
    }
}
BENCHMARK(BM_TypeAtStartThenEnd)->Apply(EachLine)->Unit(benchmark::kMillisecond);

// The 50-row window scrolled to a column (Arg: tenths of the line).
void BM_PaintAlong(benchmark::State& state)
{
    Fixture& f = Shared(state);
    f.view.ScrollColumnsTo(int(int64_t(f.view.LineColumns(0)) * state.range(1) / 10), true);
    f.Paint();
    for (auto _ : state)
        f.Paint();
    state.counters["RSS_MiB"] = ProcStatusMiB("VmRSS:");
}
BENCHMARK(BM_PaintAlong)
    ->ArgsProduct({{MARKUP_100MB, MARKUP_500MB, TABS_10M, UTF8_10M}, {0, 5, 9}})
    ->ArgNames({"line", "tenths"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
