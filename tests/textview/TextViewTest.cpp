/*
 * Checks how a text view turns buffer text into cells, scroll positions, scan states and pixels.
 * The fixture fills a buffer and binds it to a view that logs each line it scans. A test then
 * edits the buffer directly, or scrolls the view, and reads the result from the view, its scroll
 * bars or an image of the viewport. Repaints and scroll bar ranges are brought up to date by the
 * event loop, so tests that depend on them call processEvents between the edit and the check. Two
 * tests at the end build their own views, for the cursor shape and for panes that share a splitter
 * row.
 */
#include "framework/CSplitterWnd.h"
#include "platform/CWndView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view whose scanner colours "<...>" as a tag and records what it scans.
class CRecordingView : public CTextView {
public:
    // A scan with pRuns is logged as painting, one without it as a scan for the end state only, so
    // a test can tell which lines were read for which purpose. The "<" starts the tag run at its
    // own column, while the plain run starts one past the ">", so both brackets take the tag
    // colour.
    ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns) override
    {
        (pRuns ? m_vecPainted : m_vecScanned).push_back(nLine);
        const char* c = LineChars(nLine);
        const int n = LineLength(nLine);
        for (int i = 0; i < n; ++i) {
            if (c[i] == '<')
                AddColourRun(pRuns, i, CI_TAG);
            else if (c[i] == '>')
                AddColourRun(pRuns, i + 1, CI_TEXT);
        }
        return state + 1; // every line ends in a new state
    }
    void ShowSelectionAlways() { m_bShowSelAlways = true; }
    // Sets the caret member directly and then refreshes it, so the selection is not touched.
    void PutCaret(CPoint pos)
    {
        m_ptCaret = pos;
        RefreshCaret();
    }
    // Gives SCAN_STATE_UNKNOWN for a line whose end state has to be scanned again, where
    // LineEndState would scan to find it.
    ScanState CachedState(int nLine) const { return m_metrics.KnownEndState(nLine); }
    CTextBuffer* FindBuffer() override { return m_pFoundBuffer; }

    // What FindBuffer answers. It stays null unless a test sets it before calling OnInitialUpdate.
    CTextBuffer* m_pFoundBuffer = nullptr;
    // Line numbers in the order they were scanned. They pile up over the whole test, so a test
    // clears the vector just before the step it measures.
    std::vector<int> m_vecScanned;
    std::vector<int> m_vecPainted;
};

// The buffer is declared before the view, so the view is destroyed first and its bound buffer
// outlives it.
class TextViewTest : public ::testing::Test {
protected:
    // Can be called again within a test to start over with new text on the same buffer and view.
    // The text needs its own "\r\n" line ends, and the widget is sized but not shown, so a test
    // that needs a visible window shows it itself.
    void Load(const char* pszText)
    {
        m_buffer.CreateEmpty(LINEEND_CRLF);
        int nLine, nChar;
        m_buffer.InsertNoUndo(nullptr, 0, 0, pszText, nLine, nChar);
        m_view.GetWidget()->resize(420, 240);
        m_view.BindBuffer(&m_buffer);
    }
    QAbstractScrollArea* Area() { return m_view.GetWnd(); }
    QImage Grab()
    {
        Area()->show();
        return Area()->viewport()->grab().toImage();
    }
    // Edits the buffer and not the view, so the view has to learn of the change from the buffer.
    // The line keeps its number and grows by one cell.
    void InsertChar(int nLine, int nChar)
    {
        int nEndLine, nEndChar;
        m_buffer.InsertString(nullptr, nLine, nChar, "z", nEndLine, nEndChar, EA_TYPING);
    }

    CTextBuffer m_buffer;
    CRecordingView m_view;
};

// Each line ends in a break, so the text has one more line than nCount, the last one empty:
// Lines(100) gives 101 lines.
std::string Lines(int nCount)
{
    std::string strText;
    for (int i = 0; i < nCount; ++i)
        strText += "line " + std::to_string(i) + "\r\n";
    return strText;
}

TEST_F(TextViewTest, PointsMapToPositionsUnderTheirCells)
{
    // The tab fills columns 0 to 3, which puts the X in column 4. Positions are (character, line),
    // so a point on the last pixel of column 3 still means character 0, and one on column 4 means
    // character 1.
    Load("\tX\r\nabc\r\n\r\nlast");
    const int w = m_view.CellWidth(), h = m_view.RowHeight();
    const int x0 = CTextView::MARGIN_WIDTH;
    struct Case { const char* what; CPoint pt; CPoint pos; };
    const Case cases[] = {
        {"anywhere over the tab", {x0 + 3 * w + w - 1, 0}, {0, 0}},
        {"on the X", {x0 + 4 * w, 0}, {1, 0}},
        {"right of the line end", {x0 + 30 * w, h}, {3, 1}},
        {"left of the text area", {5, h}, {0, 1}},
        {"an empty line", {x0 + 7 * w, 2 * h + 1}, {0, 2}},
        {"below the last row", {x0 + w, 40 * h}, {1, 3}},
        {"above the top", {x0 + 5 * w, -3 * h}, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_view.PointToPos(c.pt), c.pos);
    }
    // The right half of a character's cell means the position after it.
    CPoint pt(x0 + w + w / 2 + 1, h);
    // The point is changed in place. It lies in column 1, just past the middle of the "b", so
    // without the nudge it would map to character 1 and not 2.
    m_view.NudgeHalfCell(pt);
    EXPECT_EQ(m_view.PointToPos(pt), CPoint(2, 1));
    EXPECT_EQ(m_view.PosToPoint(CPoint(1, 0)), CPoint(x0 + 4 * w, 0));
    EXPECT_EQ(m_view.PosToPoint(CPoint(2, 3)), CPoint(x0 + 2 * w, 3 * h));
}

TEST_F(TextViewTest, ExpandTabsCountsTabStopsFromTheLineStart)
{
    Load("ab\tc\t");
    std::string strOut;
    // Expands three characters from offset 2, "\tc\t", but counts columns from the line start. The
    // first tab runs from column 2 to 4 and gives two blanks, "c" takes column 4, and the second
    // tab runs from 5 to 8 and gives three.
    m_view.ExpandTabs(m_view.LineChars(0), 2, 3, strOut);
    EXPECT_EQ(strOut, "  c   ");
}

TEST_F(TextViewTest, WidestLineFollowsEdits)
{
    Load("ab\r\n\tabc\r\nx");
    // The tab takes 4 columns and "abc" 3, which makes 7.
    EXPECT_EQ(m_view.WidestLine(), 7);
    InsertChar(0, 0);
    InsertChar(0, 0);
    InsertChar(0, 0);
    InsertChar(0, 0);
    InsertChar(0, 0);
    InsertChar(0, 0);
    EXPECT_EQ(m_view.WidestLine(), 8);
    m_buffer.RemoveRange(nullptr, 0, 0, 1, 0, EA_DELETE);
    EXPECT_EQ(m_view.WidestLine(), 7);
    m_buffer.RemoveRange(nullptr, 0, 1, 1, 0, EA_DELETE); // joins "\t" and "x"
    // A tab of 4 columns and the "x" behind it.
    EXPECT_EQ(m_view.WidestLine(), 5);

    Load("");
    EXPECT_EQ(m_view.WidestLine(), 0);
}

TEST_F(TextViewTest, StateCacheScansOnlyTheLinesItMustKnow)
{
    Load(Lines(20).c_str());
    m_view.m_vecScanned.clear();
    EXPECT_EQ(m_view.LineEndState(0), 1u);
    EXPECT_EQ(m_view.m_vecScanned, (std::vector<int>{0}));
    m_view.m_vecScanned.clear();
    EXPECT_EQ(m_view.LineEndState(5), 6u);
    EXPECT_EQ(m_view.m_vecScanned, (std::vector<int>{1, 2, 3, 4, 5}));

    // A one-line edit keeps the states above the line.
    m_view.LineEndState(12);
    InsertChar(10, 0);
    m_view.m_vecScanned.clear();
    EXPECT_EQ(m_view.LineEndState(9), 10u);
    EXPECT_TRUE(m_view.m_vecScanned.empty());
    EXPECT_EQ(m_view.CachedState(10), SCAN_STATE_UNKNOWN);
    // Line 10 ends in the state it had, so every later state still holds.
    EXPECT_EQ(m_view.LineEndState(11), 12u);
    EXPECT_EQ(m_view.m_vecScanned, (std::vector<int>{10}));

    // Removing lines resizes the cache and forgets from the changed line.
    m_buffer.RemoveRange(nullptr, 2, 0, 5, 0, EA_DELETE);
    m_view.m_vecScanned.clear();
    EXPECT_EQ(m_view.LineEndState(m_buffer.LineCount() - 1), ScanState(m_buffer.LineCount()));
    EXPECT_EQ(m_view.m_vecScanned.front(), 2);
    EXPECT_EQ(int(m_view.m_vecScanned.size()), m_buffer.LineCount() - 2);

    // A bookmark changes no text: every state stays known.
    m_buffer.ChangeLineFlag(3, LINE_FREE_BOOKMARK, true, false);
    m_view.m_vecScanned.clear();
    m_view.LineEndState(m_buffer.LineCount() - 1);
    EXPECT_TRUE(m_view.m_vecScanned.empty());
}

TEST_F(TextViewTest, PaintingScansUnknownLinesAboveOnceAndVisibleLinesWithRuns)
{
    Load(Lines(200).c_str());
    m_view.ScrollRowsTo(100, true);
    // Cleared after the scrolling, so that only the scans made by the paint are counted.
    m_view.m_vecScanned.clear();
    Grab();
    ASSERT_FALSE(m_view.m_vecPainted.empty());
    EXPECT_EQ(m_view.m_vecPainted.front(), 100);
    EXPECT_EQ(int(m_view.m_vecScanned.size()), 100); // lines 0-99, each once
    // The painted lines' states are kept: painting again scans nothing new.
    m_view.m_vecScanned.clear();
    Grab();
    EXPECT_TRUE(m_view.m_vecScanned.empty());
}

// Pixel checks on a small document painted offscreen.
TEST_F(TextViewTest, PaintsMarginPicturesSelectionTagsAndThePastEndArea)
{
    // Each colour differs from the others and from pure black, so a sampled pixel shows whether it
    // came from the margin, the background or the selection.
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Base, QColor(250, 250, 240));
    pal.setColor(QPalette::Text, QColor(10, 10, 10));
    pal.setColor(QPalette::Button, QColor(200, 210, 220));
    Load("tag <b>\r\nsecond line\r\n\tx");
    m_view.GetWidget()->setPalette(pal);
    m_buffer.ChangeLineFlag(1, LINE_BOOKMARK_3, true, true);
    m_view.ShowSelectionAlways();
    m_view.ChangeSelection(CPoint(2, 1), CPoint(0, 2)); // "cond line" and its line end
    const QImage img = Grab();
    const int w = m_view.CellWidth(), h = m_view.RowHeight();
    const int x0 = CTextView::MARGIN_WIDTH;
    const QColor back(250, 250, 240), margin(200, 210, 220);

    // Margin: plain on line 0; line 1 carries a disc picture; below the text plain again.
    EXPECT_EQ(img.pixelColor(1, 1), margin);
    // The picture is 16 pixels high and centred in its row, and it starts 2 pixels from the left
    // edge. The sample is taken 3 pixels into it, at half its height.
    const int yMark = h + (h - 16) / 2;
    const QColor disc = img.pixelColor(2 + 3, yMark + 8);
    EXPECT_NE(disc, margin);
    EXPECT_LT(disc.red(), 100);
    EXPECT_GT(disc.blue(), 100);
    EXPECT_EQ(img.pixelColor(5, 4 * h + 8), margin);

    // Selected cells are black, the selected line end is one black cell.
    EXPECT_EQ(img.pixelColor(x0 + 3 * w, h + 1), QColor(0, 0, 0));
    // "second line" has 11 characters, so its line end is drawn in column 11, and column 12 is
    // background again.
    EXPECT_EQ(img.pixelColor(x0 + 11 * w + 1, h + 1), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(x0 + 12 * w + 1, h + 1), back);
    EXPECT_EQ(img.pixelColor(x0 + 1 * w, h + 1), back); // "se" is not selected

    // Past the end of a line and below the last line.
    EXPECT_EQ(img.pixelColor(x0 + 20 * w, 1), back);
    EXPECT_EQ(img.pixelColor(x0 + 2 * w, 5 * h), back);

    // The tag's letters are drawn in the tag colour, the plain word is not.
    const auto hasTagInk = [&](int nColumn, int nRow) {
        for (int y = nRow * h; y < (nRow + 1) * h; ++y)
            for (int x = x0 + nColumn * w; x < x0 + (nColumn + 1) * w; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > c.green() + 60 && c.red() > c.blue() + 60)
                    return true;
            }
        return false;
    };
    // Counts any pixel that is not the background colour, so it says something about letters only
    // in cells that are not selected.
    const auto hasInk = [&](int nColumn, int nRow) {
        for (int y = nRow * h; y < (nRow + 1) * h; ++y)
            for (int x = x0 + nColumn * w; x < x0 + (nColumn + 1) * w; ++x)
                if (img.pixelColor(x, y) != back)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasTagInk(5, 0));  // b
    EXPECT_FALSE(hasTagInk(0, 0)); // t
    EXPECT_TRUE(hasInk(0, 0));
    // The tab expands to column 4.
    for (int nColumn = 0; nColumn < 4; ++nColumn)
        EXPECT_FALSE(hasInk(nColumn, 2)) << nColumn;
    EXPECT_TRUE(hasInk(4, 2));
}

TEST_F(TextViewTest, CaretAndSelectionShowOnlyWithTheFocus)
{
    Load("abc\r\ndef");
    m_view.PutCaret(CPoint(3, 0));
    m_view.ChangeSelection(CPoint(0, 1), CPoint(2, 1));
    const auto focus = [&](QEvent::Type type) {
        // The event goes straight to the scroll area, so the test does not depend on the window
        // system giving the window the focus.
        QFocusEvent event(type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(Area(), &event);
    };
    const int w = m_view.CellWidth(), h = m_view.RowHeight();
    const int xCaret = CTextView::MARGIN_WIDTH + 3 * w;
    const QColor back = Area()->palette().color(QPalette::Base);
    ASSERT_EQ(back, QColor(255, 255, 255)) << "the caret test expects a white window";

    focus(QEvent::FocusIn);
    CCaret& caret = m_view.GetWnd()->Caret();
    EXPECT_TRUE(caret.IsShown());
    // The caret is 2 pixels wide and one row high and starts at the left edge of its cell. The
    // pixel checks below look for both columns and for background in the third.
    EXPECT_EQ(caret.Rect(), CRect(xCaret, 0, xCaret + 2, h));
    QImage img = Grab();
    EXPECT_EQ(img.pixelColor(xCaret, h / 2), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(xCaret + 1, h / 2), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(xCaret + 2, h / 2), back);
    EXPECT_EQ(img.pixelColor(CTextView::MARGIN_WIDTH, h + 1), QColor(0, 0, 0));

    focus(QEvent::FocusOut);
    EXPECT_FALSE(caret.IsShown());
    img = Grab();
    EXPECT_EQ(img.pixelColor(xCaret, h / 2), back);
    EXPECT_EQ(img.pixelColor(CTextView::MARGIN_WIDTH, h + 1), back);
}

TEST_F(TextViewTest, HorizontallyScrolledSelectedLineEndStandsAtTheLeftEdge)
{
    Load(("ab\r\n\r\n" + std::string(200, 'x')).c_str());
    m_view.ShowSelectionAlways();
    m_view.ChangeSelection(CPoint(0, 0), CPoint(0, 2));
    Area()->show();
    m_view.ScrollColumnsTo(5, true);
    const QImage img = Grab();
    const int w = m_view.CellWidth(), h = m_view.RowHeight();
    const int x0 = CTextView::MARGIN_WIDTH;
    for (int nRow : {0, 1}) {
        SCOPED_TRACE(nRow);
        EXPECT_EQ(img.pixelColor(x0 + 1, nRow * h + 1), QColor(0, 0, 0));
        EXPECT_NE(img.pixelColor(x0 + w + 1, nRow * h + 1), QColor(0, 0, 0));
    }
}

TEST_F(TextViewTest, HorizontallyScrolledLineKeepsTheColourOfTheRunItStartsIn)
{
    // The tag run starts at column 3, before the first visible column, so painting has to carry
    // its colour into the window. The blanks and the final dot make the line wide enough to
    // scroll.
    Load(("ab <tagname> cd" + std::string(200, ' ') + ".").c_str());
    Area()->show();
    m_view.ScrollColumnsTo(6, true); // the view starts at the "g" of the tag
    const QImage img = Grab();
    const int w = m_view.CellWidth(), h = m_view.RowHeight();
    // The darkest pixel of a cell stands for the letter's colour, since the pixels at its edges
    // are blended with the white background.
    const auto inkOf = [&](int nColumn) {
        QColor darkest(255, 255, 255);
        for (int y = 0; y < h; ++y)
            for (int x = CTextView::MARGIN_WIDTH + nColumn * w; x < CTextView::MARGIN_WIDTH + (nColumn + 1) * w; ++x)
                if (img.pixelColor(x, y).value() < darkest.value())
                    darkest = img.pixelColor(x, y);
        return darkest;
    };
    // Window columns 0 and 8 are text columns 6 and 14, one inside the tag and one in the plain
    // word after it.
    const QColor tag = inkOf(0), text = inkOf(8); // "g" and "c"
    EXPECT_GT(tag.red(), tag.green() + 60);
    EXPECT_LT(text.red(), 100);
}

TEST_F(TextViewTest, ScrollBarCommandsMoveTheFirstRow)
{
    Load(Lines(100).c_str());
    Area()->show();
    QScrollBar* pBar = Area()->verticalScrollBar();
    const int nRows = m_view.RowsInView();
    ASSERT_GT(nRows, 2);
    EXPECT_TRUE(pBar->isEnabled());
    struct Case { QAbstractSlider::SliderAction action; int nFirstRow; };
    // The actions build on each other, so their order matters. A page is one row less than the
    // window, and the lowest position leaves one empty row below the 101 lines. With 12 rows the
    // first row goes 1, 12, 11, 90, 79, 0.
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1},
        {QAbstractSlider::SliderPageStepAdd, nRows},
        {QAbstractSlider::SliderSingleStepSub, nRows - 1},
        {QAbstractSlider::SliderToMaximum, 101 - nRows + 1},
        {QAbstractSlider::SliderPageStepSub, 101 - nRows + 1 - nRows + 1},
        {QAbstractSlider::SliderToMinimum, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        pBar->triggerAction(c.action);
        EXPECT_EQ(m_view.FirstRow(), c.nFirstRow);
    }
    pBar->setSliderPosition(42);
    EXPECT_EQ(m_view.FirstRow(), 42);
    EXPECT_EQ(pBar->value(), 42);

    // Everything fits: the bars are there but disabled.
    Load("short\r\ntext");
    EXPECT_FALSE(Area()->verticalScrollBar()->isEnabled());
    EXPECT_FALSE(Area()->horizontalScrollBar()->isEnabled());
    EXPECT_TRUE(Area()->verticalScrollBar()->isVisible());
}

TEST_F(TextViewTest, HorizontalScrollStopsAtTheWidestLine)
{
    Load((std::string(300, 'x') + "\r\nshort").c_str());
    Area()->show();
    QScrollBar* pBar = Area()->horizontalScrollBar();
    EXPECT_TRUE(pBar->isEnabled());
    pBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_view.FirstColumn(), 1);
    pBar->triggerAction(QAbstractSlider::SliderToMaximum);
    // As with the rows, the last position leaves one empty column after the widest line.
    EXPECT_EQ(m_view.FirstColumn(), 300 - m_view.ColumnsInView() + 1);
}

// The bar hears of width changes at the next turn of the event loop, once
// for a whole run of edits; scrolled right, it goes back to the first
// column when the long line is gone.
TEST_F(TextViewTest, HorizontalBarFollowsEditsAtTheNextTurnOfTheLoop)
{
    Load((std::string(300, 'x') + "\r\nshort").c_str());
    Area()->show();
    QScrollBar* pBar = Area()->horizontalScrollBar();
    const int nMax = pBar->maximum();
    int nLine, nChar;
    for (int i = 0; i < 5; ++i)
        m_buffer.InsertString(nullptr, 1, 0, "y", nLine, nChar, EA_TYPING);
    m_buffer.InsertString(nullptr, 0, 0, std::string(100, 'x').c_str(), nLine, nChar, EA_PASTE);
    EXPECT_EQ(pBar->maximum(), nMax);
    QApplication::processEvents();
    EXPECT_EQ(pBar->maximum(), nMax + 100);

    pBar->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_GT(m_view.FirstColumn(), 0);
    m_buffer.RemoveRange(nullptr, 0, 0, 0, 400, EA_DELETE);
    QApplication::processEvents();
    EXPECT_EQ(m_view.FirstColumn(), 0);
    EXPECT_FALSE(pBar->isEnabled());
}

// The widths of many inserted lines are measured over the next turns of
// the loop: meanwhile the view stays where it was scrolled, and the caret
// can still be brought to a wide line not yet measured.
TEST_F(TextViewTest, HorizontalBarLearnsTheWidthsOfManyNewLinesOverLaterTurns)
{
    Load((std::string(300, 'x') + "\r\nshort").c_str());
    Area()->show();
    QScrollBar* pBar = Area()->horizontalScrollBar();
    pBar->triggerAction(QAbstractSlider::SliderToMaximum);
    const int nMax = pBar->maximum();
    const int nFirstColumn = m_view.FirstColumn();
    ASSERT_GT(nFirstColumn, 0);

    std::string strText = "\r\n" + std::string(500, 'w') + "\r\n";
    for (int i = 0; i < 100000; ++i)
        strText += "<item/>\r\n";
    int nLine, nChar;
    m_buffer.InsertString(nullptr, 1, 0, strText.c_str(), nLine, nChar, EA_PASTE);
    QApplication::processEvents();
    EXPECT_LT(pBar->maximum(), nMax + 200); // the wide line is not measured yet
    EXPECT_EQ(m_view.FirstColumn(), nFirstColumn);
    m_view.BringIntoView(CPoint(500, 2));
    // Position 500 comes to stand at the right edge of the window, although the bar's range does
    // not reach that far yet.
    EXPECT_EQ(m_view.FirstColumn(), 500 - m_view.ColumnsInView());

    // The number of turns needed is not fixed, so the loop waits for the full range but gives up
    // after 100 turns, and the check below then fails instead of hanging.
    for (int i = 0; i < 100 && pBar->maximum() < nMax + 200; ++i)
        QApplication::processEvents();
    EXPECT_EQ(pBar->maximum(), nMax + 200);
    EXPECT_EQ(m_view.WidestLine(), 500);
}

// Edits made between two paints repaint from the highest edited line down,
// however many came before it and whatever the last paint covered.
TEST_F(TextViewTest, EditsRepaintFromTheirLineDownAtTheNextPaint)
{
    const struct {
        const char* pszWhat;
        std::vector<int> arrEdits; // -1: a paint
        int nFirstPainted;
    } cases[] = {
        {"a higher edit after a lower one", {5, 2}, 2},
        {"a lower edit after a higher one", {2, 5}, 2},
        {"an edit after a paint", {5, -1, 7}, 7},
        {"an edit below the window, then one in it", {35, 8}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Load(Lines(40).c_str());
        Area()->show();
        // Lets the first paint happen before the edits, or it would cover the whole window and
        // hide where the repaint starts.
        QApplication::processEvents();
        ASSERT_LT(m_view.RowsInView(), 30);
        for (int nLine : c.arrEdits) {
            if (nLine < 0)
                QApplication::processEvents();
            else
                InsertChar(nLine, 0);
            m_view.m_vecPainted.clear();
        }
        QApplication::processEvents();
        ASSERT_FALSE(m_view.m_vecPainted.empty());
        EXPECT_EQ(m_view.m_vecPainted.front(), c.nFirstPainted);
    }
}

// The caret stays on its character when lines come or go above it, and on
// the screen too.
TEST_F(TextViewTest, TheShownCaretFollowsEditsAboveIt)
{
    Load(Lines(20).c_str());
    Area()->show();
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(Area(), &event);
    m_view.PutCaret(CPoint(2, 6));
    CCaret& caret = m_view.GetWnd()->Caret();
    const int h = m_view.RowHeight();
    ASSERT_EQ(caret.Pos().y, 6 * h);
    int nLine, nChar;
    m_buffer.InsertString(nullptr, 1, 0, "a\r\nb\r\n", nLine, nChar, EA_PASTE);
    EXPECT_EQ(caret.Pos().y, 8 * h);
    m_buffer.RemoveRange(nullptr, 0, 0, 3, 0, EA_DELETE);
    EXPECT_EQ(caret.Pos().y, 5 * h);
    m_buffer.InsertString(nullptr, 2, 0, "xyz", nLine, nChar, EA_TYPING);
    EXPECT_EQ(caret.Pos().y, 5 * h);
    EXPECT_TRUE(caret.IsShown());
}

TEST_F(TextViewTest, EditsKeepTheFirstRowOnItsLine)
{
    Load(Lines(100).c_str());
    m_view.ScrollRowsTo(50, true);
    m_buffer.RemoveRange(nullptr, 10, 0, 20, 0, EA_DELETE);
    EXPECT_EQ(m_view.FirstRow(), 40);
    int nLine, nChar;
    m_buffer.InsertString(nullptr, 0, 0, "a\rb\rc\r", nLine, nChar, EA_PASTE);
    // A lone "\r" counts as a line break too, so three lines come in above row 40.
    EXPECT_EQ(m_view.FirstRow(), 43);
}

TEST(WndView, MarginCursorIsAnArrowWithItsHotSpotAtTheTip)
{
    CRecordingView view;
    view.GetWidget();
    view.GetWnd()->SetCursorShape(CursorShape::MarginArrow);
    const QCursor cursor = view.GetWnd()->viewport()->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 0));
    const QImage img = cursor.pixmap().toImage();
    ASSERT_EQ(img.size(), QSize(16, 16));
    EXPECT_GT(qAlpha(img.pixel(12, 1)), 0);   // the outline at the tip
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);    // transparent around it
    EXPECT_EQ(qAlpha(img.pixel(15, 15)), 0);
}

// Two text views side by side in one splitter row scroll together
// vertically; each keeps its own horizontal position.
TEST(TextViewSiblings, PanesOfOneRowFollowVerticalScrolling)
{
    // The buffer is declared before the splitter, so it outlives the panes that are bound to it.
    CTextBuffer buffer;
    buffer.CreateEmpty(LINEEND_CRLF);
    int nLine, nChar;
    buffer.InsertNoUndo(nullptr, 0, 0, (Lines(100) + std::string(300, 'x')).c_str(), nLine, nChar);
    CSplitterWnd splitter(nullptr);
    auto pLeftOwned = std::make_unique<CRecordingView>();
    auto pRightOwned = std::make_unique<CRecordingView>();
    // The references are taken before the pointers are moved into the splitter, since the owning
    // pointers are empty afterwards.
    CRecordingView& left = *pLeftOwned;
    CRecordingView& right = *pRightOwned;
    splitter.AddPane(std::move(pLeftOwned), CSize(300, 300));
    splitter.AddPane(std::move(pRightOwned), CSize(300, 300));
    splitter.resize(600, 300);
    splitter.show();
    left.BindBuffer(&buffer);
    right.BindBuffer(&buffer);

    right.GetWnd()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(right.FirstRow(), 0);
    EXPECT_EQ(left.FirstRow(), right.FirstRow());
    right.GetWnd()->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(right.FirstColumn(), 1);
    EXPECT_EQ(left.FirstColumn(), 0);

    // A view shown later takes the first row of the row's first pane.
    left.ScrollRowsTo(7, true);
    // OnInitialUpdate obtains its buffer through FindBuffer, which returns this pointer.
    right.m_pFoundBuffer = &buffer;
    right.OnInitialUpdate();
    EXPECT_EQ(right.GetBuffer(), &buffer);
    EXPECT_EQ(right.FirstRow(), 7);
}

} // namespace
