/*
 * Presses keys in a live text view and compares the caret, the selection's ends, the first row and
 * column and the drawn caret with what the keys should give. Most cursor moves run through a table
 * in one loop that loads a text, selects, presses and compares. Moves that depend on the window's
 * size have tests of their own, which read that size from the view and derive the expected numbers
 * from it. Positions are points with the byte offset in the line as x and the zero-based line as
 * y.
 */
#include "ViewTestSupport.h"

#include "platform/CWndView.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QShortcut>
#include <QTest>

#include <functional>

namespace {

// One row of the table: a text, the selection to start from, the keys, and the state wanted
// afterwards. A row whose anchor equals its caret starts without a selection.
struct KeyCase {
    const char* what;
    const char* text;
    // The end that stays put while Shift extends. It may lie after the caret, as in the row where
    // Right collapses {4, 0}..{1, 0} to {4, 0}.
    CPoint anchor;
    CPoint caret;
    // Key names separated by blanks, pressed in turn, so state kept between keys, such as the
    // wanted column, is tested too.
    const char* keys;
    CPoint expectedCaret;
    // The selection's ends in text order, whichever of them is the caret. Both equal the caret
    // when nothing is selected.
    CPoint expectedLow;
    CPoint expectedHigh;
};

// Offsets count bytes, columns count cells. With a tab four cells wide, Up from column 1 lands
// nearer the tab's start and gives x 0, from column 3 nearer its end and gives x 1. In "Down Left
// Down" the short line holds the caret at x 2, Left makes the wanted column 1, and the last Down
// keeps it. Up from a selection takes its row from the low end but its column from the old caret:
// {1, 1}..{3, 2} gives {3, 0}. "\xFF" "cd" is split because c and d would otherwise be read as
// more hex digits.
const KeyCase s_aKeyCases[] = {
    {"Left collapses a selection at its start", "abcdef", {1, 0}, {4, 0}, "Left", {1, 0}, {1, 0}, {1, 0}},
    {"Right collapses a selection at its end", "abcdef", {4, 0}, {1, 0}, "Right", {4, 0}, {4, 0}, {4, 0}},
    {"Shift+Left extends from the anchor", "abcdef", {1, 0}, {4, 0}, "Shift+Left", {3, 0}, {1, 0}, {3, 0}},
    {"Left at a line start goes to the end of the line above", "ab\ncd", {0, 1}, {0, 1}, "Left", {2, 0},
     {2, 0}, {2, 0}},
    {"Left stops at the start of the text", "ab", {0, 0}, {0, 0}, "Left Left", {0, 0}, {0, 0}, {0, 0}},
    {"Right stops at the end of the text", "ab\ncd", {1, 1}, {1, 1}, "Right Right Right", {2, 1}, {2, 1}, {2, 1}},
    {"Right at a line end goes to the next line", "ab\ncd", {2, 0}, {2, 0}, "Right", {0, 1}, {0, 1}, {0, 1}},
    {"a UTF-8 character moves whole", "a\xC3\xA9 b", {1, 0}, {1, 0}, "Right", {3, 0}, {3, 0}, {3, 0}},
    {"a UTF-8 character moves whole leftwards", "a\xE2\x82\xAC b", {4, 0}, {4, 0}, "Left", {1, 0}, {1, 0},
     {1, 0}},
    {"Shift+Right selects a UTF-8 character", "\xC3\xA9x", {0, 0}, {0, 0}, "Shift+Right", {2, 0}, {0, 0}, {2, 0}},
    {"up and down keep the wanted column", "0123456789abc\nxy\n0123456789abc", {10, 0}, {10, 0}, "Down Down",
     {10, 2}, {10, 2}, {10, 2}},
    {"a short line holds the caret at its end", "0123456789abc\nxy\n0123456789abc", {10, 0}, {10, 0}, "Down",
     {2, 1}, {2, 1}, {2, 1}},
    {"a horizontal move sets a new wanted column", "0123456789abc\nxy\n0123456789abc", {10, 0}, {10, 0},
     "Down Left Down", {1, 2}, {1, 2}, {1, 2}},
    {"up into a tab's first half stays before it", "\tX\nabcdef", {1, 1}, {1, 1}, "Up", {0, 0}, {0, 0}, {0, 0}},
    {"up into a tab's second half goes after it", "\tX\nabcdef", {3, 1}, {3, 1}, "Up", {1, 0}, {1, 0}, {1, 0}},
    {"Up collapses to the selection's start, then aims for the wanted column", "abcd\ndef\nghi", {1, 1}, {3, 2},
     "Up", {3, 0}, {3, 0}, {3, 0}},
    {"Shift+Down extends by a line", "abc\ndef\nghi", {1, 0}, {1, 0}, "Shift+Down", {1, 1}, {1, 0}, {1, 1}},
    {"Up on the first line stays", "abc\ndef", {2, 0}, {2, 0}, "Up", {2, 0}, {2, 0}, {2, 0}},
    {"Down on the last line stays", "abc\ndef", {2, 1}, {2, 1}, "Down", {2, 1}, {2, 1}, {2, 1}},
    {"Home goes to the first non-blank", "    abc", {6, 0}, {6, 0}, "Home", {4, 0}, {4, 0}, {4, 0}},
    {"a second Home goes to the line start", "    abc", {6, 0}, {6, 0}, "Home Home", {0, 0}, {0, 0}, {0, 0}},
    {"a third Home goes back to the first non-blank", "  \tabc", {6, 0}, {6, 0}, "Home Home Home", {3, 0},
     {3, 0}, {3, 0}},
    {"Home on a line of blanks goes to its start", "   ", {3, 0}, {3, 0}, "Home", {0, 0}, {0, 0}, {0, 0}},
    {"Shift+Home selects back to the first non-blank", "  abc", {5, 0}, {5, 0}, "Shift+Home", {2, 0}, {2, 0},
     {5, 0}},
    {"End goes to the line end", "abc\ndefgh", {1, 1}, {1, 1}, "End", {5, 1}, {5, 1}, {5, 1}},
    {"Ctrl+Right from a line end goes to the next line's start", "ab\ncd", {2, 0}, {2, 0}, "Ctrl+Right",
     {0, 1}, {0, 1}, {0, 1}},
    {"Ctrl+Right passes an empty line", "ab\n\ncd", {2, 0}, {2, 0}, "Ctrl+Right", {0, 2}, {0, 2}, {0, 2}},
    {"Ctrl+Right stops at the end of the line", "ab cd\nx", {3, 0}, {3, 0}, "Ctrl+Right", {5, 0}, {5, 0}, {5, 0}},
    {"Ctrl+Right steps over a word and the blanks after it", "abc  (def", {0, 0}, {0, 0}, "Ctrl+Right",
     {5, 0}, {5, 0}, {5, 0}},
    {"Ctrl+Right at the end of the text does nothing", "ab", {2, 0}, {2, 0}, "Ctrl+Right", {2, 0}, {2, 0},
     {2, 0}},
    {"Ctrl+Left stops before each word and each punctuation run", "word (second", {12, 0}, {12, 0},
     "Ctrl+Left Ctrl+Left", {5, 0}, {5, 0}, {5, 0}},
    {"Ctrl+Left reaches the first word", "word (second", {12, 0}, {12, 0}, "Ctrl+Left Ctrl+Left Ctrl+Left",
     {0, 0}, {0, 0}, {0, 0}},
    {"a minus and a greater-than are one step", "a->b", {4, 0}, {4, 0}, "Ctrl+Left Ctrl+Left", {1, 0}, {1, 0},
     {1, 0}},
    {"Ctrl+Right steps over a word with letters beyond ASCII", "J\xC3\xBCrgen x", {0, 0}, {0, 0}, "Ctrl+Right",
     {8, 0}, {8, 0}, {8, 0}},
    {"Ctrl+Left steps over a Cyrillic word", "\xD0\xB4\xD0\xB0 \xD0\xBD\xD0\xB5\xD1\x82", {11, 0}, {11, 0},
     "Ctrl+Left", {5, 0}, {5, 0}, {5, 0}},
    {"digits of other scripts are word characters", "x\xD9\xA3\xD9\xA4 y", {0, 0}, {0, 0}, "Ctrl+Right", {6, 0},
     {6, 0}, {6, 0}},
    {"a byte that is not UTF-8 is punctuation", "ab\xFF" "cd", {0, 0}, {0, 0}, "Ctrl+Right Ctrl+Right", {3, 0},
     {3, 0}, {3, 0}},
    {"a symbol beyond ASCII is punctuation", "ab\xE2\x82\xAC" "cd", {5, 0}, {5, 0}, "Ctrl+Left", {2, 0}, {2, 0},
     {2, 0}},
    {"Ctrl+Left at a line start goes into the line above", "ab cd\nx", {0, 1}, {0, 1}, "Ctrl+Left", {3, 0},
     {3, 0}, {3, 0}},
    {"Ctrl+Left with a selection only collapses it", "ab cd", {1, 0}, {4, 0}, "Ctrl+Left", {1, 0}, {1, 0},
     {1, 0}},
    {"Ctrl+Shift+Left extends by a word", "ab cd", {5, 0}, {5, 0}, "Ctrl+Shift+Left", {3, 0}, {3, 0}, {5, 0}},
    {"Ctrl+Home and Ctrl+End", "ab\ncd\nef", {1, 1}, {1, 1}, "Ctrl+End", {2, 2}, {2, 2}, {2, 2}},
    {"Ctrl+Shift+Home selects to the start", "ab\ncd", {1, 1}, {1, 1}, "Ctrl+Shift+Home", {0, 0}, {0, 0},
     {1, 1}},
    {"Ctrl+A selects everything", "ab\ncd", {1, 0}, {1, 0}, "Ctrl+A", {2, 1}, {0, 0}, {2, 1}},
    {"Shift+Left after Ctrl+A runs from the old anchor", "abc\ndef", {1, 0}, {1, 0}, "Ctrl+A Shift+Left",
     {2, 1}, {1, 0}, {2, 1}},
    {"Page Down on a short text goes to the last line", "abc\nd\nef", {3, 0}, {3, 0}, "PgDown", {2, 2}, {2, 2},
     {2, 2}},
    {"Shift+Page Up on a short text selects to the first line", "abc\nd\nef", {1, 2}, {1, 2}, "Shift+PgUp",
     {1, 0}, {1, 0}, {1, 2}},
};

TEST_F(ViewFixture, CursorKeysMoveTheCaretAndTheSelection)
{
    // The checks are EXPECT, not ASSERT, so one failing row does not hide the rows after it; the
    // trace names the row.
    for (const KeyCase& c : s_aKeyCases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        Select(c.anchor, c.caret);
        Press(c.keys);
        EXPECT_EQ(m_view.CaretPos(), c.expectedCaret);
        EXPECT_EQ(Low(), c.expectedLow);
        EXPECT_EQ(High(), c.expectedHigh);
    }
}

TEST_F(ViewFixture, PageKeysMoveViewAndCaretByAPageLessOneRow)
{
    Load(NumberedLines(100).c_str());
    const int p = m_view.RowsInView();
    ASSERT_GT(p, 3);
    Select({3, 2}, {3, 2});
    Press("PgDown");
    EXPECT_EQ(m_view.FirstRow(), p - 1);
    EXPECT_EQ(m_view.CaretPos(), CPoint(3, 2 + p - 1));
    // A page down and a page up cancel out while neither end of the text is in the way.
    Press("PgDown PgUp");
    EXPECT_EQ(m_view.FirstRow(), p - 1);
    EXPECT_EQ(m_view.CaretPos(), CPoint(3, 2 + p - 1));
    Press("Ctrl+End");
    // The last line, 99, stands on the bottom row: with p = 20 the first row is 80.
    EXPECT_EQ(m_view.FirstRow(), 100 - p);
    Press("PgDown");
    EXPECT_EQ(m_view.CaretPos(), CPoint(7, 99));
    EXPECT_EQ(m_view.FirstRow(), std::min(100 - p + p - 1, 99));
}

TEST_F(ViewFixture, CtrlUpAndDownScrollWithoutMovingTheCaret)
{
    Load(NumberedLines(100).c_str());
    Select({1, 1}, {2, 1});
    Press("Ctrl+Down Ctrl+Down Ctrl+Down Ctrl+Up");
    EXPECT_EQ(m_view.FirstRow(), 2);
    EXPECT_EQ(m_view.CaretPos(), CPoint(2, 1));
    EXPECT_EQ(High(), CPoint(2, 1));
    // One key more than there are rows to go back, so the last press has to stop at row 0.
    Press("Ctrl+Up Ctrl+Up Ctrl+Up");
    EXPECT_EQ(m_view.FirstRow(), 0);
}

TEST_F(ViewFixture, MovesBringTheCaretIntoView)
{
    Load((NumberedLines(60) + "\n" + std::string(200, 'x')).c_str());
    const int nColumns = m_view.ColumnsInView();
    Press("Ctrl+End");
    EXPECT_EQ(m_view.FirstRow(), 60 - m_view.RowsInView() + 1);
    // The caret stands after the 200th character, one cell past the last whole column. With 50
    // columns in view the first is 150, and the caret is at 150 + 50.
    EXPECT_EQ(m_view.FirstColumn(), 200 - nColumns);
    Press("Ctrl+Home");
    EXPECT_EQ(m_view.FirstRow(), 0);
    EXPECT_EQ(m_view.FirstColumn(), 0);

    // Just right of the last whole column the caret still counts as seen.
    Select({nColumns - 1, 60}, {nColumns - 1, 60});
    // This moves the caret to column nColumns, the edge that still counts as seen; the next Right
    // passes it and scrolls by a single column.
    Press("Right");
    EXPECT_EQ(m_view.FirstColumn(), 0);
    Press("Right");
    EXPECT_EQ(m_view.FirstColumn(), 1);
    Press("Home");
    EXPECT_EQ(m_view.FirstColumn(), 0);
}

TEST_F(ViewFixture, ColumnScrollsStopAtTheEnds)
{
    Load("abc\nabcdefghij");
    m_view.ScrollColumnLeft();
    EXPECT_EQ(m_view.FirstColumn(), 0);
    // Twelve steps are more than the ten columns of the widest line allow, so the end stop is
    // reached whatever the window's width.
    for (int i = 0; i < 12; ++i)
        m_view.ScrollColumnRight();
    EXPECT_EQ(m_view.FirstColumn(), 9); // the widest line's last column
    m_view.ScrollColumnLeft();
    EXPECT_EQ(m_view.FirstColumn(), 8);
    EXPECT_EQ(m_view.CaretPos(), CPoint(0, 0));
}

TEST_F(ViewFixture, HighlightRangeSelectsAStretchAndShowsIt)
{
    Load(NumberedLines(100).c_str());
    // The second argument is a length: from x 2, three bytes on, the selection ends at x 5.
    EXPECT_TRUE(m_view.HighlightRange({2, 80}, 3));
    EXPECT_EQ(Low(), CPoint(2, 80));
    EXPECT_EQ(High(), CPoint(5, 80));
    EXPECT_EQ(m_view.CaretPos(), CPoint(5, 80));
    EXPECT_EQ(m_view.FirstRow(), 80 - m_view.RowsInView() + 1);
    // The anchor is the caret: Shift+Left selects from there.
    Press("Shift+Left");
    // With the anchor left at x 2 this would be a selection from 2 to 4; starting from the caret
    // it is the one character from 4 to 5.
    EXPECT_EQ(Low(), CPoint(4, 80));
    EXPECT_EQ(High(), CPoint(5, 80));
}

TEST_F(ViewFixture, PageKeysInAWindowShorterThanARowStay)
{
    Load(NumberedLines(20).c_str());
    // The height the widget needs beyond its viewport. Adding half a row to it leaves a viewport
    // in which no whole row fits.
    const int nBars = m_view.GetWidget()->height() - Viewport()->height();
    m_view.GetWidget()->resize(420, nBars + m_view.RowHeight() / 2);
    // Lets the layout take on the new size before the rows in view are read.
    QApplication::processEvents();
    ASSERT_EQ(m_view.RowsInView(), 0);
    // With no whole row in view, a page less one row would be -1 and each key would move the wrong
    // way. Both have to leave view and caret alone.
    for (const char* pszKey : {"PgDown", "PgUp"}) {
        SCOPED_TRACE(pszKey);
        m_view.ScrollRowsTo(5, true);
        Select({1, 5}, {1, 5});
        Press(pszKey);
        EXPECT_EQ(m_view.CaretPos(), CPoint(1, 5));
        EXPECT_EQ(m_view.FirstRow(), 5);
    }
}

TEST_F(ViewFixture, CaretShowsWithTheFocusUnlessTurnedOff)
{
    Load("abc");
    CCaret& caret = m_view.GetWnd()->Caret();
    ASSERT_TRUE(m_view.GetWidget()->hasFocus());
    EXPECT_TRUE(caret.IsShown());
    m_view.CaretOff();
    EXPECT_FALSE(caret.IsShown());
    // A move must not bring back a caret that was turned off, but its place must be kept up to
    // date, as the check after CaretOn shows.
    Press("Right");
    EXPECT_FALSE(caret.IsShown());
    m_view.CaretOn();
    EXPECT_TRUE(caret.IsShown());
    EXPECT_EQ(caret.Pos(), m_view.PosToPoint({1, 0}));
}

// Scrolling moves the lines under the caret: it is drawn at its line's row,
// or not at all while that row is out of the window.
TEST_F(ViewFixture, TheCaretFollowsItsLineWhenTheViewScrolls)
{
    const struct {
        const char* what;
        std::function<void()> scroll;
        // The first row expected after the scroll, or -1 where it depends on the scroll bar's size
        // and is not checked exactly.
        int firstRow;
    } cases[] = {
        {"Ctrl+Down once", [&] { Press("Ctrl+Down"); }, 1},
        {"Ctrl+Down four times", [&] { Press("Ctrl+Down Ctrl+Down Ctrl+Down Ctrl+Down"); }, 4},
        {"the wheel", [&] {
             // An angle delta of -120 is one notch towards the user, which scrolls down by the
             // number of wheel lines set in the loop below.
             const QPointF pt(50, 50);
             QWheelEvent wheel(pt, Viewport()->mapToGlobal(pt), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(Viewport(), &wheel);
         }, 3},
        {"a click below the scroll bar's thumb", [&] {
             QScrollBar* pBar = m_view.GetWnd()->verticalScrollBar();
             // Three quarters down the bar is clear of the thumb, which is near the top while the
             // first rows are shown.
             QTest::mouseClick(pBar, Qt::LeftButton, {}, QPoint(pBar->width() / 2, pBar->height() * 3 / 4));
         }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(NumberedLines(200).c_str());
        CCaret& caret = m_view.GetWnd()->Caret();
        // Fixes the lines per notch, so the wheel case does not depend on the desktop's setting.
        QApplication::setWheelScrollLines(3);
        Press("Down Down End");
        ASSERT_TRUE(caret.IsShown());
        c.scroll();
        QApplication::processEvents();
        const int nFirst = m_view.FirstRow();
        if (c.firstRow >= 0) {
            EXPECT_EQ(nFirst, c.firstRow);
        }
        // Matters for the scroll bar case, which has no exact row: a click that did nothing would
        // fail here.
        EXPECT_GT(nFirst, 0);
        EXPECT_EQ(caret.IsShown(), nFirst <= 2);
        if (caret.IsShown()) {
            EXPECT_EQ(caret.Pos(), m_view.PosToPoint({6, 2}));
        }
        // Goes back over the same border. From first row 3 or 4 the view returns to 0 and the
        // caret must reappear; after a longer jump it may stay hidden.
        Press("Ctrl+Up Ctrl+Up Ctrl+Up Ctrl+Up");
        EXPECT_EQ(m_view.FirstRow(), std::max(nFirst - 4, 0));
        EXPECT_EQ(caret.IsShown(), m_view.FirstRow() <= 2);
        if (caret.IsShown()) {
            EXPECT_EQ(caret.Pos(), m_view.PosToPoint({6, 2}));
        }
    }
}

TEST_F(ViewFixture, ViewKeysComeBeforeTheWindowsShortcuts)
{
    Load("abc\ndef");
    int nFired = 0;
    // Qt normally tries a window's shortcuts before the focused widget gets the key press, so the
    // view has to claim its own keys first. The count shows whether the shortcut took the key.
    QShortcut shortcut(QKeySequence("Ctrl+A"), m_view.GetWidget(), [&] { ++nFired; });
    shortcut.setContext(Qt::WindowShortcut);
    Press("Ctrl+A");
    EXPECT_EQ(nFired, 0);
    EXPECT_EQ(High(), CPoint(3, 1));
    // Tab is the key table's too, not a move of the focus.
    Press("Tab");
    EXPECT_TRUE(m_view.GetWidget()->hasFocus());
}

} // namespace
