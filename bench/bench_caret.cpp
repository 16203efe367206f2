// Costs of moving the caret, selecting and copying over large documents.
//
//   build/bench/bench_caret --benchmark_counters_tabular=true

#include "RunFixtures.h"
#include "ShownView.h"
#include "framework/CCmdUI.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

struct Fixture : ShownView<CTextView> {
    explicit Fixture(int nLines) : ShownView(nLines, LINEEND_LF) {}
};

Fixture& Million()
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>(1000000);
    return s_fixture;
}

// Ctrl+End then Ctrl+Home: both ends of the text brought into view.
void BM_TextEndAndStart(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state) {
        f.view.CaretTextEnd(false);
        f.view.CaretTextStart(false);
    }
}
BENCHMARK(BM_TextEndAndStart)->Unit(benchmark::kMicrosecond);

// Shift+Page Down through the first 10000 lines.
void BM_PageDownSelecting(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state) {
        f.view.CaretTextStart(false);
        while (f.view.CaretPos().y < 10000)
            f.view.CaretPageDown(true);
    }
}
BENCHMARK(BM_PageDownSelecting)->Unit(benchmark::kMillisecond);

// Word moves along one line of markup.
void BM_WordRightAcrossLines(benchmark::State& state)
{
    Fixture& f = Million();
    f.view.CaretTextStart(false);
    for (auto _ : state)
        f.view.CaretWordRight(false);
}
BENCHMARK(BM_WordRightAcrossLines)->Unit(benchmark::kMicrosecond);

// Ctrl+A, Ctrl+C of the whole text (about 50 MB).
void BM_SelectAllAndCopy(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state) {
        f.view.SelectEverything();
        f.view.CopySelection();
    }
    state.counters["MB"] = double(QApplication::clipboard()->text().size()) / 1e6;
}
BENCHMARK(BM_SelectAllAndCopy)->Unit(benchmark::kMillisecond);

// The idle update of the caret pane.
void BM_PositionPane(benchmark::State& state)
{
    Fixture& f = Million();
    f.view.PlaceCaret(CPoint(40, 500000));
    for (auto _ : state) {
        CCmdUI pane(ID_INDICATOR_POSITION, CCmdUI::STATUS_PANE);
        pane.DoUpdate(&f.view);
        benchmark::DoNotOptimize(pane.GetText());
    }
}
BENCHMARK(BM_PositionPane)->Unit(benchmark::kMicrosecond);

// The caret at the end of a 10 MB line: the move there and the caret pane.
void BM_LongLineEnd(benchmark::State& state)
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>(1);
    static bool s_bFilled = false;
    if (!s_bFilled) {
        std::string strLong;
        while (strLong.size() < 10000000)
            strLong += "<a href=\"caf\xC3\xA9\">text</a>";
        int nEndLine, nEndChar;
        s_fixture.buffer.InsertNoUndo(nullptr, 0, 0, strLong.c_str(), nEndLine, nEndChar);
        s_bFilled = true;
    }
    for (auto _ : state) {
        s_fixture.view.CaretLineStart(false);
        s_fixture.view.CaretLineEnd(false);
        CCmdUI pane(ID_INDICATOR_POSITION, CCmdUI::STATUS_PANE);
        pane.DoUpdate(&s_fixture.view);
        benchmark::DoNotOptimize(pane.GetText());
    }
}
BENCHMARK(BM_LongLineEnd)->Unit(benchmark::kMillisecond);

} // namespace
