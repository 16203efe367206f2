// Painting and editing costs of the text view over large documents.
//
//   build/bench/bench_textview --benchmark_counters_tabular=true

#include "BenchSupport.h"
#include "RunFixtures.h"
#include "XmlRowsFixture.h"
#include "textview/CTextView.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 50;

// Lines of typical markup: elements with attributes, text, comments.
std::string MakeDocument(int nLines)
{
    std::string strText;
    strText.reserve(size_t(nLines) * 60);
    for (int i = 0; i < nLines; ++i) {
        switch (i % 8) {
        case 0: strText += "  <book id=\"b" + std::to_string(i) + "\" lang=\"en\">"; break;
        case 1: strText += "\t<title>The Art of Line Editing, part " + std::to_string(i) + "</title>"; break;
        case 2: strText += "\t<author name=\"Ada Quill\" type=\"main\"/>"; break;
        case 3: strText += "\t<!-- price in euro, value with two decimals -->"; break;
        case 4: strText += "\t<price currency=\"EUR\" value=\"24.50\"/>"; break;
        case 5: strText += "\t<summary>Keeps text as lines &amp; does it fast.</summary>"; break;
        case 6: strText += "\t<isbn>978-3-16-148410-" + std::to_string(i % 10) + "</isbn>"; break;
        default: strText += "  </book>"; break;
        }
        if (i + 1 < nLines)
            strText += "\r\n";
    }
    return strText;
}

struct Fixture : XmlRowsFixture<CTextView> {
    explicit Fixture(int nLines) : Fixture(MakeDocument(nLines)) {}
    explicit Fixture(const std::string& strText) : XmlRowsFixture(strText, kRows) {}
};

Fixture& Million()
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>(1000000);
    return s_fixture;
}

// A full 50-row window, with the line states above it already known.
void BM_PaintWindow(benchmark::State& state)
{
    Fixture& f = Million();
    const int nLines = f.buffer.LineCount();
    const int nFirst = state.range(0) == 0 ? 0 : state.range(0) == 1 ? nLines / 2 : nLines - kRows;
    f.view.ScrollRowsTo(nFirst, true);
    f.Paint();
    for (auto _ : state)
        f.Paint();
    state.counters["rows"] = f.view.RowsInView();
}
BENCHMARK(BM_PaintWindow)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"top_mid_end"})->Unit(benchmark::kMicrosecond);

// The same with the line numbers' gutter, seven digits wide.
void BM_PaintWindowWithLineNumbers(benchmark::State& state)
{
    Fixture& f = Million();
    f.view.ShowLineNumbers(true);
    f.view.ScrollRowsTo(state.range(0) == 0 ? 0 : f.buffer.LineCount() - kRows, true);
    f.Paint();
    for (auto _ : state)
        f.Paint();
    state.counters["rows"] = f.view.RowsInView();
    f.view.ShowLineNumbers(false);
}
BENCHMARK(BM_PaintWindowWithLineNumbers)->Arg(0)->Arg(1)->ArgNames({"top_end"})->Unit(benchmark::kMicrosecond);

// One zoom step in and one out, each with its repaint, at the end of
// 1,000,000 lines with the line numbers shown, and in the middle of a 100 MB
// line of markup. The steps are remembered in a settings store of the run.
void BM_ZoomAndRepaint(benchmark::State& state)
{
    static QTemporaryDir s_settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, s_settings.path());
    Fixture* pFixture = &Million();
    if (state.range(0) == 1) {
        std::string strLong;
        strLong.reserve(100000000 + 64);
        while (strLong.size() < 100000000)
            strLong += "<item id=\"i\" value=\"some text\">x</item>";
        pFixture = &CRunFixtures::Keep<Fixture>(MakeDocument(25) + "\r\n" + strLong + "\r\n" + MakeDocument(25));
        pFixture->view.ScrollColumnsTo(int(strLong.size() / 2), true);
    } else {
        pFixture->view.ShowLineNumbers(true);
        pFixture->view.ScrollRowsTo(pFixture->buffer.LineCount() - kRows, true);
    }
    Fixture& f = *pFixture;
    f.Paint();
    for (auto _ : state) {
        f.view.ZoomBy(1);
        f.Paint();
        f.view.ZoomBy(-1);
        f.Paint();
    }
    f.view.ShowLineNumbers(false);
}
BENCHMARK(BM_ZoomAndRepaint)->Arg(0)->Arg(1)->ArgNames({"million_longline"})->Unit(benchmark::kMicrosecond);

// The first paint at the end of a fresh document scans every line once.
void BM_FirstPaintAtEnd(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state) {
        f.view.BindBuffer(&f.buffer);
        f.view.ScrollRowsTo(f.buffer.LineCount() - kRows, true);
        f.Paint();
    }
}
BENCHMARK(BM_FirstPaintAtEnd)->Unit(benchmark::kMillisecond);

// Typing one character in the middle of the window, then the repaint.
void BM_EditAndRepaint(benchmark::State& state)
{
    Fixture& f = Million();
    const int nFirst = f.buffer.LineCount() / 2;
    f.view.ScrollRowsTo(nFirst, true);
    f.Paint();
    const int nLine = nFirst + kRows / 2;
    int nEndLine, nEndChar;
    bool bInsert = true;
    for (auto _ : state) {
        if (bInsert)
            f.buffer.InsertNoUndo(nullptr, nLine, 1, "x", nEndLine, nEndChar);
        else
            f.buffer.RemoveNoUndo(nullptr, nLine, 1, nLine, 2);
        bInsert = !bInsert;
        f.Paint();
    }
}
BENCHMARK(BM_EditAndRepaint)->Unit(benchmark::kMicrosecond);

// A window whose middle row holds a 10 MB line of markup, at the left end
// and scrolled to its middle: only what reaches the window is drawn.
void BM_PaintLongLine(benchmark::State& state)
{
    std::string strLong;
    while (strLong.size() < 10000000)
        strLong += "<item id=\"i\" value=\"some text\">x</item>";
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>(MakeDocument(25) + "\r\n" + strLong + "\r\n" + MakeDocument(25));
    s_fixture.view.ScrollColumnsTo(state.range(0) == 0 ? 0 : int(strLong.size() / 2), true);
    s_fixture.Paint();
    for (auto _ : state)
        s_fixture.Paint();
}
BENCHMARK(BM_PaintLongLine)->Arg(0)->Arg(1)->ArgNames({"left_mid"})->Unit(benchmark::kMicrosecond);

// On the 100 MB generated file: a character typed on line 10 (or taken
// away again) with the window at the top, then Ctrl+End, each with its
// repaint. The first Ctrl+End after opening scans every line once.
void BM_EditThenTextEnd(benchmark::State& state)
{
    const std::string strPath = BenchDataPath("crlf-100M.xml");
    if (!NeedBenchFile(state, strPath, FileSize(strPath)))
        return;
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>(std::string());
    Fixture& f = s_fixture;
    if (!f.buffer.LoadText(strPath.c_str(), LINEEND_DETECT)) {
        state.SkipWithError("the file did not load");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    f.view.CaretTextEnd(false);
    f.Paint();
    state.counters["first_ctrl_end_ms"] = double(timer.nsecsElapsed()) / 1e6;
    int nEndLine, nEndChar;
    bool bInsert = true;
    for (auto _ : state) {
        state.PauseTiming();
        f.view.CaretTextStart(false);
        f.Paint();
        state.ResumeTiming();
        if (bInsert)
            f.buffer.InsertNoUndo(nullptr, 10, 1, "x", nEndLine, nEndChar);
        else
            f.buffer.RemoveNoUndo(nullptr, 10, 1, 10, 2);
        bInsert = !bInsert;
        f.Paint();
        f.view.CaretTextEnd(false);
        f.Paint();
    }
}
BENCHMARK(BM_EditThenTextEnd)->Unit(benchmark::kMicrosecond);

// One one-line edit on every line of an N-line document, as re-indenting
// does, with a view attached whose line states are all known.
void BM_EditEveryLine(benchmark::State& state)
{
    const int nLines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto pFixture = std::make_unique<Fixture>(nLines);
        pFixture->view.ScrollRowsTo(nLines - kRows, true);
        pFixture->Paint();
        state.ResumeTiming();
        int nEndLine, nEndChar;
        for (int i = 0; i < nLines; ++i)
            pFixture->buffer.InsertNoUndo(nullptr, i, 0, " ", nEndLine, nEndChar);
        state.PauseTiming();
        pFixture.reset();
        state.ResumeTiming();
    }
    state.counters["per_edit"] =
        benchmark::Counter(double(nLines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditEveryLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
