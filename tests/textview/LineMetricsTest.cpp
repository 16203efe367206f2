/*
 * Checks that line metrics kept up to date through edits give the same answers as metrics built
 * anew on the edited text. An adapter hands a text buffer's lines and a small tag scanner to the
 * metrics, and passes the buffer's change notices on to them. A test fills a buffer, attaches the
 * adapter, warms its caches and only then edits, so that anything left stale shows up as a
 * difference. The adapter also counts scanned bytes, which shows whether work was repeated.
 */
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/ITextBufferView.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CColourRuns.h"
#include "textview/CLineMetrics.h"
#include "textview/ILineSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

// A buffer's lines with a scanner in which '<' opens a tag and '>' closes
// it, so a line's end state depends on every line above; no window.
class CBufferLines : public ILineSource, public ITextBufferView {
public:
    // Attaching comes last, when m_metrics is built, because a notice from the buffer goes
    // straight to it.
    explicit CBufferLines(CTextBuffer& buffer) : m_buffer(buffer), m_metrics(*this) { m_buffer.AttachView(this); }
    // Detaches while m_metrics still exists. The buffer must outlive this object, so the tests
    // declare it first.
    ~CBufferLines() override { m_buffer.DetachView(this); }

    int LineCount() const override { return m_buffer.LineCount(); }
    int LineLength(int nLine) const override { return m_buffer.LineLength(nLine); }
    const char* LineChars(int nLine) const override { return m_buffer.LineChars(nLine); }
    ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns) override
    {
        ScanCursor cursor;
        cursor.state = state;
        return ScanLineFrom(cursor, nLine, LineLength(nLine), pRuns);
    }
    // Goes on from the cursor's position and state and leaves both at nStop, so a line can be
    // scanned in pieces. nStop must not lie before the cursor, or the byte count would go down.
    // With a null pRuns only the state is worked out.
    ScanState ScanLineFrom(ScanCursor& cursor, int nLine, int nStop, CColourRuns* pRuns) override
    {
        const char* p = LineChars(nLine);
        // Counted before the loop, which moves nPos up to nStop.
        m_nBytesScanned += nStop - cursor.nPos;
        for (; cursor.nPos < nStop; ++cursor.nPos) {
            if (p[cursor.nPos] == '<') {
                cursor.state = 1;
                if (pRuns)
                    pRuns->Add(cursor.nPos, CI_TAG);
            } else if (p[cursor.nPos] == '>') {
                // The text run starts one past the bracket, so that '>' keeps the tag colour:
                // "a<b>c" gives CI_TAG at 1 and CI_TEXT at 4.
                cursor.state = 0;
                if (pRuns)
                    pRuns->Add(cursor.nPos + 1, CI_TEXT);
            }
        }
        return cursor.state;
    }
    void OnBufferChanged(ITextBufferView*, const CEditHint* pHint, uint32_t dwHints, int nLine) override
    {
        m_metrics.OnEdit(dwHints, nLine < 0 ? 0 : nLine, pHint);
    }
    void OnEditAction(int, const char*) override {}

    CLineMetrics& Metrics() { return m_metrics; }
    long long BytesScanned() const { return m_nBytesScanned; }

    // Asks everything once, so that every cache and checkpoint is built.
    void Warm()
    {
        m_metrics.MeasureWidths(INT_MAX);
        m_metrics.LineEndState(LineCount() - 1);
        // Each call does a part of the work; the loop ends when one returns false.
        while (m_metrics.BuildAheadSlice(0, LineCount())) {
        }
        for (int nLine = 0; nLine < LineCount(); ++nLine)
            for (int x = 0; x <= LineLength(nLine); x += 997)
                m_metrics.ColumnOfChar(nLine, x);
    }

private:
    CTextBuffer& m_buffer;
    CLineMetrics m_metrics;
    long long m_nBytesScanned = 0;
};

// Long lines (past the checkpoint threshold) with tabs, multi-byte
// characters and tags, between short ones.
std::string SampleText()
{
    std::string strLong;
    for (int i = 0; strLong.size() < 60000; ++i)
        strLong += i % 7 == 0 ? "\t<a b='\xC3\xA9'>" : (i % 5 == 0 ? "text\t" : "word <i>x</i> ");
    return "<doc>\r\n" + strLong + "\r\n  short <b\r\n" + strLong + "x>\r\n</doc>";
}

// Every answer of the edited metrics against metrics made afresh.
void ExpectSameAsFresh(CBufferLines& edited, CTextBuffer& buffer)
{
    // Attached only after the edit, so it has never held anything about the old text.
    CBufferLines fresh(buffer);
    CLineMetrics& a = edited.Metrics();
    CLineMetrics& b = fresh.Metrics();
    a.MeasureWidths(INT_MAX);
    b.MeasureWidths(INT_MAX);
    EXPECT_EQ(a.WidestMeasured(), b.WidestMeasured());
    for (int nLine = 0; nLine < buffer.LineCount(); ++nLine) {
        SCOPED_TRACE(nLine);
        ASSERT_EQ(a.LineEndState(nLine), b.LineEndState(nLine));
        ASSERT_EQ(a.LineColumns(nLine), b.LineColumns(nLine));
        const int nLen = buffer.LineLength(nLine);
        // Steps of 389 meet the steps of 997 in Warm only at 0 in lines of this length, so nearly
        // all places asked here were not asked before the edit.
        for (int x = 0; x <= nLen + 1; x += 389) {
            ASSERT_EQ(a.ColumnOfChar(nLine, x), b.ColumnOfChar(nLine, x));
            ASSERT_EQ(a.CharsBefore(nLine, x), b.CharsBefore(nLine, x));
            ASSERT_EQ(a.CharAtColumn(nLine, x), b.CharAtColumn(nLine, x));
            // The call may change the column passed to it, so each side gets its own copy and both
            // are compared afterwards.
            int nColumnA = x, nColumnB = x;
            ASSERT_EQ(a.CharCoveringColumn(nLine, nColumnA), b.CharCoveringColumn(nLine, nColumnB));
            ASSERT_EQ(nColumnA, nColumnB);
        }
        CColourRuns runsA, runsB;
        // Starting in the middle of the line makes the colours depend on the state reached there,
        // not just on the state at the line's start.
        const int nFirst = nLen / 2;
        a.ScanVisibleRuns(nLine, nFirst, nFirst + 80, runsA);
        b.ScanVisibleRuns(nLine, nFirst, nFirst + 80, runsB);
        // Stops here on a difference, since the loop indexes both lists by the count of the first.
        ASSERT_EQ(runsA.Count(), runsB.Count());
        for (int k = 0; k < runsA.Count(); ++k) {
            EXPECT_EQ(runsA[k].nCharPos, runsB[k].nCharPos);
            EXPECT_EQ(runsA[k].nColourIndex, runsB[k].nColourIndex);
        }
    }
}

TEST(LineMetrics, EveryKindOfEditLeavesTheAnswersOfAFreshMeasure)
{
    struct Case {
        const char* name;
        std::function<void(CTextBuffer&)> edit;
    };
    int nLine, nChar;
    const Case cases[] = {
        {"typing in a long line", [&](CTextBuffer& b) { b.InsertString(nullptr, 1, 30001, "<", nLine, nChar, 0); }},
        {"a tab early in a long line", [&](CTextBuffer& b) { b.InsertString(nullptr, 1, 3, "\t", nLine, nChar, 0); }},
        {"removing a tag's start", [&](CTextBuffer& b) { b.RemoveRange(nullptr, 1, 1, 1, 2, 0); }},
        {"removing across lines", [&](CTextBuffer& b) { b.RemoveRange(nullptr, 1, 40000, 3, 20, 0); }},
        {"splitting a long line", [&](CTextBuffer& b) { b.InsertString(nullptr, 3, 25000, "\r\n", nLine, nChar, 0); }},
        {"joining lines", [&](CTextBuffer& b) { b.RemoveRange(nullptr, 2, b.LineLength(2), 3, 0, 0); }},
        {"lines put above", [&](CTextBuffer& b) { b.InsertString(nullptr, 0, 0, "<x\r\n\r\n", nLine, nChar, 0); }},
        {"a bookmark", [&](CTextBuffer& b) { b.ChangeLineFlag(3, LINE_FREE_BOOKMARK, true, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new buffer for each case, so that edits do not add up.
        CTextBuffer buffer;
        buffer.CreateEmpty(LINEEND_CRLF);
        buffer.InsertNoUndo(nullptr, 0, 0, SampleText().c_str(), nLine, nChar);
        CBufferLines lines(buffer);
        lines.Warm();
        c.edit(buffer);
        ExpectSameAsFresh(lines, buffer);
    }
}

// A bookmark changes no text: the states below it stay known.
TEST(LineMetrics, ABookmarkRescansNothing)
{
    CTextBuffer buffer;
    buffer.CreateEmpty(LINEEND_CRLF);
    int nLine, nChar;
    buffer.InsertNoUndo(nullptr, 0, 0, SampleText().c_str(), nLine, nChar);
    CBufferLines lines(buffer);
    lines.Warm();
    const long long nBefore = lines.BytesScanned();
    buffer.ChangeLineFlag(1, LINE_FREE_BOOKMARK, true, false);
    lines.Metrics().LineEndState(buffer.LineCount() - 1);
    EXPECT_EQ(lines.BytesScanned(), nBefore);
}

} // namespace
