// What the matching-tag highlight adds to a keystroke, on the 100 MB
// document of about 1.6 million lines and on a 100 MB single line: a caret
// move inside a tag's name (Right, then Left) with the repaint of the whole
// window, the tag's partner near, or 100 MB away so that the highlight's
// scan gives up at its bound; the same moves in plain text for comparison.
// Also the bounded scan alone, the unbounded Go To Matching Tag, and "</"
// typed where the open element is 100 MB back.
//
// Reads bench/data/crlf-100M.xml; make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
//
//   build/bench/bench_tags --benchmark_counters_tabular=true

#include "BenchSupport.h"
#include "RunFixtures.h"
#include "app/CMainFrame.h"
#include "platform/CWndView.h"
#include "res/ResourceData.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "xml/CQuilletDoc.h"
#include "xml/CTagScan.h"
#include "xmlui/CQuilletView.h"
#include "xmlui/CTagHighlight.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

enum TextKind { MILLION_LINES, ONE_LINE, TEXT_KINDS };
const char* const kTextNames[TEXT_KINDS] = {"1.6M lines", "100 MB line"};
enum Place { PLAIN_TEXT, NEAR_PARTNER, ROOT_START, ROOT_END, PLACES };
const char* const kPlaceNames[PLACES] = {"plain text", "partner near", "root start tag", "root end tag"};

std::string OneLine()
{
    std::string s = "<r>";
    s.reserve(100000032);
    while (s.size() < 100000000)
        s += "<a x=\"1\">text</a>";
    return s + "</r>";
}

// The first place on a line holding psz, at nOffset into it; from the end
// when bLast.
CPoint Find(const CTextBuffer& buffer, const char* psz, int nOffset, bool bLast = false)
{
    const int nCount = buffer.LineCount();
    for (int k = 0; k < nCount; ++k) {
        const int nLine = bLast ? nCount - 1 - k : k;
        const std::string_view line(buffer.LineChars(nLine), size_t(buffer.LineLength(nLine)));
        const size_t i = bLast ? line.rfind(psz) : line.find(psz);
        if (i != std::string_view::npos)
            return CPoint(int(i) + nOffset, nLine);
    }
    return CPoint();
}

// The text in the program's frame, the XML view 50 rows or so high.
struct Fixture {
    explicit Fixture(int nKind) : m_nKind(nKind) {}
    bool Open(benchmark::State& state)
    {
        InitResourceData();
        if (!frame.LoadFrame(IDR_MAINFRAME, &doc))
            return false;
        CTextBuffer& buffer = doc.TextBuffer();
        if (m_nKind == MILLION_LINES) {
            const std::string strPath = BenchDataPath("crlf-100M.xml");
            if (!NeedBenchFile(state, strPath, FileSize(strPath)) || !buffer.LoadText(strPath.c_str(), LINEEND_DETECT))
                return false;
        } else {
            buffer.CreateEmpty(LINEEND_CRLF);
            int nLine, nChar;
            buffer.InsertNoUndo(nullptr, 0, 0, OneLine().c_str(), nLine, nChar);
        }
        frame.InitialUpdateFrame(&doc);
        frame.resize(1200, 1000);
        frame.show();
        QApplication::processEvents();
        const bool bLines = m_nKind == MILLION_LINES;
        places[PLAIN_TEXT] = bLines ? Find(buffer, "<note>request", 8) : CPoint(12, 0);
        places[NEAR_PARTNER] = bLines ? Find(buffer, "<note>request", 1) : CPoint(4, 0);
        places[ROOT_START] = bLines ? Find(buffer, "<catalog", 1) : CPoint(1, 0);
        places[ROOT_END] = bLines ? Find(buffer, "</catalog>", 2, true) : CPoint(buffer.LineLength(0) - 2, 0);
        return true;
    }
    CQuilletView& Xml() { return *static_cast<CQuilletView*>(doc.FindXmlView()); }
    void CaretTo(CPoint pos)
    {
        Xml().SetSelAnchor(pos);
        Xml().ChangeSelection(pos, pos);
        Xml().PlaceCaret(pos);
        Xml().BringIntoView(pos);
        Settle();
    }
    // The events a keystroke leaves (the highlight's look, the repaint), and
    // a repaint of the whole window.
    void Settle()
    {
        QApplication::processEvents();
        Xml().GetWnd()->viewport()->repaint();
    }
    void Key(Qt::Key nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Xml().GetWidget(), nKey, modifiers);
        Settle();
    }
    void Type(char ch)
    {
        QTest::keyClick(Xml().GetWidget(), ch);
        Settle();
    }

    const int m_nKind;
    CQuilletDoc doc;
    CMainFrame frame;
    CPoint places[PLACES];
};

Fixture* Shared(benchmark::State& state)
{
    static Fixture* s_apFixtures[TEXT_KINDS] = {};
    static bool s_abOpened[TEXT_KINDS] = {};
    const int nKind = static_cast<int>(state.range(0));
    if (!s_apFixtures[nKind]) {
        s_apFixtures[nKind] = &CRunFixtures::Keep<Fixture>(nKind);
        s_abOpened[nKind] = s_apFixtures[nKind]->Open(state);
    }
    if (!s_abOpened[nKind]) {
        state.SkipWithError("the text did not load");
        return nullptr;
    }
    return s_apFixtures[nKind];
}

void EachTextAndPlace(benchmark::internal::Benchmark* pBench)
{
    pBench->ArgNames({"text", "place"})
        ->ArgsProduct({{MILLION_LINES, ONE_LINE}, {PLAIN_TEXT, NEAR_PARTNER, ROOT_START, ROOT_END}});
}

void Label(benchmark::State& state)
{
    state.SetLabel(std::string(kTextNames[state.range(0)]) + ", " + kPlaceNames[state.range(1)]);
}

// Each iteration is two keystrokes, each with the highlight looked for again
// and the window repainted.
void BM_CaretMoveInName(benchmark::State& state)
{
    Fixture* f = Shared(state);
    if (!f)
        return;
    f->CaretTo(f->places[state.range(1)]);
    for (auto _ : state) {
        f->Key(Qt::Key_Right);
        f->Key(Qt::Key_Left);
    }
    Label(state);
}
BENCHMARK(BM_CaretMoveInName)->Apply(EachTextAndPlace)->Unit(benchmark::kMillisecond);

// The highlight's bounded scan alone, with the bytes it read.
void BM_HighlightScan(benchmark::State& state)
{
    Fixture* f = Shared(state);
    if (!f)
        return;
    const CPoint pos = f->places[state.range(1)];
    uint64_t nRead = 0;
    for (auto _ : state) {
        CTagScan scan(f->doc.TextBuffer(), CTagHighlight::kBound);
        TAGNAME tag, partner;
        if (scan.TagAt(pos, tag) == CTagScan::FOUND)
            benchmark::DoNotOptimize(scan.PartnerOf(tag, partner));
        nRead = scan.BytesRead();
    }
    Label(state);
    state.counters["bytes_read"] = double(nRead);
}
BENCHMARK(BM_HighlightScan)->Apply(EachTextAndPlace)->Unit(benchmark::kMicrosecond);

// Ctrl+M from the root's start tag to its end, 100 MB on, and back.
void BM_GoToMatchingTag(benchmark::State& state)
{
    Fixture* f = Shared(state);
    if (!f)
        return;
    f->CaretTo(f->places[ROOT_START]);
    for (auto _ : state) {
        f->Key(Qt::Key_M, Qt::ControlModifier);
        f->Key(Qt::Key_M, Qt::ControlModifier);
    }
    state.SetLabel(kTextNames[state.range(0)]);
}
BENCHMARK(BM_GoToMatchingTag)->ArgName("text")->Arg(MILLION_LINES)->Arg(ONE_LINE)->Iterations(3)->Unit(
    benchmark::kMillisecond);

// "</" typed before the root's end tag, where the open element is the root,
// 100 MB back, so that the completion's bounded scan gives up; then undone.
void BM_TypeLessThanSlash(benchmark::State& state)
{
    Fixture* f = Shared(state);
    if (!f)
        return;
    const CPoint pos = f->places[ROOT_END];
    f->CaretTo(CPoint(pos.x - 2, pos.y));
    for (auto _ : state) {
        f->Type('<');
        f->Type('/');
        f->Key(Qt::Key_Z, Qt::ControlModifier);
    }
    state.SetLabel(kTextNames[state.range(0)]);
}
BENCHMARK(BM_TypeLessThanSlash)->ArgName("text")->Arg(MILLION_LINES)->Arg(ONE_LINE)->Unit(benchmark::kMillisecond);

} // namespace
