/*
 * Drives a text view with synthetic Qt mouse events and checks what each gesture selects and where
 * it leaves the caret. A test loads text, turns a text position or a margin row into viewport
 * pixels, sends presses, moves and releases there, and compares the ordered ends of the selection
 * and the caret. The scrolling tests place the real pointer instead, because a timer step takes
 * the pointer's place from the desktop and not from the last mouse event. A button pressed in a
 * test is let go before the test ends.
 */
#include "ViewTestSupport.h"

#include "platform/CWndView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QTest>

namespace {

// Text positions are CPoint(x, y), with x a byte offset in the line and y the line. Mouse
// positions are QPoint in viewport pixels.
class MouseFixture : public ViewFixture {
protected:
    // Over the left part of the cell of pos, in the middle of its row.
    QPoint At(CPoint pos)
    {
        // One pixel in from the left stays in the left half of the cell, so a click gives the
        // position before the character and not the one after it.
        const CPoint pt = CellPoint(pos);
        return QPoint(pt.x + 1, pt.y + m_view.RowHeight() / 2);
    }
    // The row counts from the top of the viewport, so it equals a line number only while the view
    // is not scrolled. A row past the text is allowed and gives a point below the last line.
    QPoint Margin(int nRow) { return QPoint(5, nRow * m_view.RowHeight() + m_view.RowHeight() / 2); }
    void Press(QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(Viewport(), Qt::LeftButton, mods, pt);
    }
    void Move(QPoint pt) { QTest::mouseMove(Viewport(), pt); }
    void Release(QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseRelease(Viewport(), Qt::LeftButton, mods, pt);
    }
    void Click(QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Press(pt, mods);
        Release(pt, mods);
    }
    // As the desktop delivers it: press, release, double click, release.
    void DoubleClick(QPoint pt)
    {
        Click(pt);
        // mouseDClick leaves the button down as far as the view knows. The word drag test uses
        // that, and here the release has to be sent apart.
        QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, pt);
        Release(pt);
    }
    // Low and high are ordered and do not tell which way the selection was made; the caret does.
    // For an empty selection all three are the same position.
    void ExpectSelection(CPoint low, CPoint high, CPoint caret)
    {
        EXPECT_EQ(Low(), low);
        EXPECT_EQ(High(), high);
        EXPECT_EQ(m_view.CaretPos(), caret);
    }
    // The shape is chosen when the mouse moves, so the move has to come before the cursor is read.
    Qt::CursorShape ShapeAt(QPoint pt)
    {
        Move(pt);
        return Viewport()->cursor().shape();
    }
    // Runs one timer step at once, so a test can count the rows or columns of a single tick
    // without waiting for the timer.
    void Tick() { static_cast<CWndEvents&>(m_view).OnTimer(1001); }
};

const char* const kThreeLines = "alpha beta\ngamma  delta\nlast";

// A selected line runs to column 0 of the next line, so its line break is included.
TEST_F(MouseFixture, MarginClicksSelectWholeLines)
{
    Load(kThreeLines);
    struct Case { int row; CPoint low; CPoint high; };
    const Case cases[] = {
        {0, {0, 0}, {0, 1}},
        {1, {0, 1}, {0, 2}},
        {2, {0, 2}, {4, 2}}, // the last line ends at the end of the text
        {7, {0, 2}, {4, 2}}, // below the text: the last line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Click(Margin(c.row));
        EXPECT_EQ(Low(), c.low);
        EXPECT_EQ(High(), c.high);
    }
    // With Ctrl the clicked row does not matter: the whole text is selected.
    Click(Margin(1), Qt::ControlModifier);
    EXPECT_EQ(Low(), CPoint(0, 0));
    EXPECT_EQ(High(), CPoint(4, 2));
}

TEST_F(MouseFixture, MarginDragsExtendByLinesEitherWay)
{
    Load(NumberedLines(8).c_str());
    Press(Margin(2));
    Move(Margin(4));
    EXPECT_EQ(Low(), CPoint(0, 2));
    EXPECT_EQ(High(), CPoint(0, 5));
    Release(Margin(4));
    ExpectSelection({0, 2}, {0, 5}, {0, 5});

    Press(Margin(4));
    Move(Margin(1));
    Release(Margin(1));
    ExpectSelection({0, 1}, {0, 5}, {0, 1});

    // Shift+click in the margin extends from the anchor's line.
    Click(Margin(6), Qt::ShiftModifier);
    ExpectSelection({0, 4}, {0, 7}, {0, 7});
}

// A third press where a double-click was selects the line, as the margin
// does, and a drag from it goes by whole lines over the text.
TEST_F(MouseFixture, TripleClickSelectsALineAndDraggingExtendsByLines)
{
    // A case whose dragTo equals its at has no drag: the move goes to the pressed point and
    // changes nothing.
    struct Case {
        const char* what;
        CPoint at;
        CPoint dragTo;
        CPoint low, high, caret;
    };
    const Case cases[] = {
        {"a triple click", {3, 2}, {3, 2}, {0, 2}, {0, 3}, {0, 3}},
        {"on the last line, up to the text's end", {2, 7}, {2, 7}, {0, 7}, {6, 7}, {6, 7}},
        {"dragging down", {3, 2}, {1, 5}, {0, 2}, {0, 6}, {0, 6}},
        {"dragging up", {3, 5}, {2, 1}, {0, 1}, {0, 6}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(NumberedLines(8).c_str());
        DoubleClick(At(c.at));
        Press(At(c.at));
        // The line is selected by the press itself, before a move or a release.
        EXPECT_EQ(Low(), CPoint(0, c.at.y));
        Move(At(c.dragTo));
        Release(At(c.dragTo));
        ExpectSelection(c.low, c.high, c.caret);
    }
    // A press far from the double-click is a plain click.
    DoubleClick(At({3, 2}));
    // This press follows the double-click at once, so only its distance of three rows keeps it
    // from counting as the third.
    Click(At({3, 5}));
    ExpectSelection({3, 5}, {3, 5}, {3, 5});
}

TEST_F(MouseFixture, LeavingTheMarginWhileDraggingSelectsCharacters)
{
    Load(kThreeLines);
    Press(Margin(0));
    // Outside the margin the drag goes by characters, from the start of the pressed line.
    Move(At({3, 1}));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::IBeamCursor);
    ExpectSelection({0, 0}, {3, 1}, {3, 1});
    Move(Margin(2)); // back in the margin: characters still
    Release(Margin(2));
    // The margin now counts as column 0 of its row, giving (0, 2). Selection by lines would have
    // run to the end of the last line, (4, 2).
    ExpectSelection({0, 0}, {0, 2}, {0, 2});
}

TEST_F(MouseFixture, ClicksPlaceTheCaretAndShiftClicksExtendFromTheAnchor)
{
    Load(kThreeLines);
    Click(At({2, 0}));
    ExpectSelection({2, 0}, {2, 0}, {2, 0});
    Click(At({4, 1}), Qt::ShiftModifier);
    ExpectSelection({2, 0}, {4, 1}, {4, 1});
    // The right half of a character's cell puts the caret after it.
    const CPoint pt = CellPoint({1, 2});
    // Two pixels short of the next cell is in the right half, so the position rounds up from 1 to
    // 2.
    Click(QPoint(pt.x + m_view.CellWidth() - 2, pt.y + 2));
    EXPECT_EQ(m_view.CaretPos(), CPoint(2, 2));
    // After a click, Up aims for the clicked column.
    Click(At({9, 0}));
    QTest::keyClick(m_view.GetWidget(), Qt::Key_Down);
    EXPECT_EQ(m_view.CaretPos(), CPoint(9, 1));
}

TEST_F(MouseFixture, CtrlClicksAndDoubleClicksSelectWords)
{
    Load(kThreeLines);
    Click(At({7, 0}), Qt::ControlModifier);
    ExpectSelection({6, 0}, {10, 0}, {10, 0});
    // Ctrl+Shift+click: from the anchor's word to the clicked word.
    Click(At({8, 1}), Qt::ControlModifier | Qt::ShiftModifier);
    ExpectSelection({6, 0}, {12, 1}, {12, 1});

    const int w = m_view.CellWidth();
    struct Case { const char* what; QPoint pt; CPoint low; CPoint high; };
    const Case cases[] = {
        {"inside a word", At({2, 0}), {0, 0}, {5, 0}},
        {"right half of the blank between words", At({5, 0}) + QPoint(w - 2, 0), {6, 0}, {10, 0}},
        {"left half of the blank after a word", At({5, 0}), {0, 0}, {5, 0}},
        {"between two blanks", At({5, 1}) + QPoint(w / 2, 0), {6, 1}, {6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoubleClick(c.pt);
        EXPECT_EQ(Low(), c.low);
        EXPECT_EQ(High(), c.high);
        EXPECT_EQ(m_view.CaretPos(), c.high);
    }
}

TEST_F(MouseFixture, DoubleClickSelectsAWordOfAnyScript)
{
    struct Case { const char* what; const char* text; int x; CPoint low; CPoint high; };
    // Offsets count bytes: the German word has six letters, one of them two bytes long, so it runs
    // from 4 to 11. The five Greek letters take ten bytes, and the full stop stays out. The
    // literals are split after \x9F and \xFF because the letters that follow would be read as more
    // hex digits.
    const Case cases[] = {
        {"a German word", "die Stra\xC3\x9F" "e hier", 6, {4, 0}, {11, 0}},
        {"a Greek word", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82.", 2, {0, 0}, {10, 0}},
        {"a letter after a byte that is not UTF-8", "\xFF" "ab", 2, {1, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        DoubleClick(At({c.x, 0}));
        EXPECT_EQ(Low(), c.low);
        EXPECT_EQ(High(), c.high);
    }
}

TEST_F(MouseFixture, WordDragsGrowByWholeWordsAndKeepTheCaretAtTheEnd)
{
    Load("one two three four");
    // The words are at 0-3, 4-7, 8-13 and 14-18. The pressed word, 8-13, stays selected wherever
    // the drag goes.
    Press(At({9, 0}), Qt::ControlModifier); // in "three"
    Move(At({15, 0}));
    ExpectSelection({8, 0}, {18, 0}, {18, 0});
    Move(At({1, 0})); // backwards: the caret stays at the end of "three"
    ExpectSelection({0, 0}, {13, 0}, {13, 0});
    // The release counts as a last move: with no move to 5 before it, the low end still goes from
    // 0 to 4.
    Release(At({5, 0}));
    ExpectSelection({4, 0}, {13, 0}, {13, 0});

    // A double-clicked word grows word by word while the button is held.
    Click(At({1, 0}));
    // No release follows, so the moves below drag from the double-click.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, At({1, 0}));
    Move(At({5, 0}));
    ExpectSelection({0, 0}, {7, 0}, {7, 0});
    Release(At({5, 0}));
    ExpectSelection({0, 0}, {7, 0}, {7, 0});
}

TEST_F(MouseFixture, APressInsideTheSelectionKeepsItUntilTheRelease)
{
    Load(kThreeLines);
    Select({1, 0}, {8, 0});
    // A press inside the selection starts no new one, and moving away before the release leaves
    // the old one as it was.
    Press(At({3, 0}));
    Move(At({5, 1}));
    Release(At({5, 1}));
    ExpectSelection({1, 0}, {8, 0}, {8, 0});

    Press(At({3, 0}));
    // Released where it was pressed, it is a click after all and collapses the selection to that
    // point.
    Release(At({3, 0}));
    ExpectSelection({3, 0}, {3, 0}, {3, 0});
    // The anchor did not move with the click.
    Click(At({9, 0}), Qt::ShiftModifier);
    ExpectSelection({1, 0}, {9, 0}, {9, 0});
    // Nor do Shift and Ctrl extend from inside the selection: the click
    // collapses it there.
    Click(At({4, 0}), Qt::ShiftModifier);
    ExpectSelection({4, 0}, {4, 0}, {4, 0});
    // The click before left nothing selected, so the Ctrl case needs the selection made again.
    Select({1, 0}, {8, 0});
    Click(At({4, 0}), Qt::ControlModifier);
    ExpectSelection({4, 0}, {4, 0}, {4, 0});
}

TEST_F(MouseFixture, RightClickMovesTheCaretOnlyOutsideTheSelection)
{
    Load(kThreeLines);
    Select({1, 0}, {8, 0});
    QTest::mouseClick(Viewport(), Qt::RightButton, Qt::NoModifier, At({4, 0}));
    ExpectSelection({1, 0}, {8, 0}, {8, 0});
    // Outside the selection the right button acts like a plain click: the old selection goes and
    // the caret moves to the point.
    QTest::mouseClick(Viewport(), Qt::RightButton, Qt::NoModifier, At({2, 1}));
    ExpectSelection({2, 1}, {2, 1}, {2, 1});
}

TEST_F(MouseFixture, CursorShowsTheMarginArrowTheIBeamAndOverTheSelectionTheArrow)
{
    Load(kThreeLines);
    Select({0, 1}, {5, 1});
    EXPECT_EQ(ShapeAt(Margin(0)), Qt::BitmapCursor);
    EXPECT_EQ(ShapeAt(At({2, 0})), Qt::IBeamCursor);
    EXPECT_EQ(ShapeAt(At({2, 1})), Qt::ArrowCursor);
    // Only selected cells show the arrow; further along the same line it is the I-beam again.
    EXPECT_EQ(ShapeAt(At({7, 1})), Qt::IBeamCursor);
}

TEST_F(MouseFixture, HoldingTheButtonOutsideScrollsOneRowNearTheEdgeAndThreeFurther)
{
    Load(NumberedLines(200).c_str());
    const int h = m_view.RowHeight();
    const int nBottom = Viewport()->height();
    Press(At({2, 1}));
    EXPECT_TRUE(m_view.GetWnd()->HasCapture());

    struct Case { const char* what; int y; int rows; };
    // The band that scrolls by one row is h pixels deep on both sides: nBottom to nBottom + h - 1
    // below, -1 to -h above. The cases build on each other: those below scroll down 1 + 1 + 3 + 3
    // = 8 rows, which leaves room for the 1 + 1 + 3 = 5 rows up.
    const Case cases[] = {
        {"just below", nBottom, 1},
        {"within a row below", nBottom + h - 1, 1},
        {"a row below", nBottom + h, 3},
        {"far below", nBottom + 10 * h, 3},
        {"inside", nBottom - 1, 0},
        {"just above", -1, -1},
        {"a row above", -h, -1},
        {"more than a row above", -h - 1, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QCursor::setPos(Viewport()->mapToGlobal(QPoint(60, c.y)));
        const int nBefore = m_view.FirstRow();
        Tick();
        EXPECT_EQ(m_view.FirstRow(), nBefore + c.rows);
        // The selection grows with the scrolling, from the press.
        EXPECT_EQ(Low(), std::min(CPoint(2, 1), m_view.CaretPos()));
        EXPECT_EQ(High(), std::max(CPoint(2, 1), m_view.CaretPos()));
    }
    const int nRow = m_view.FirstRow();
    QCursor::setPos(Viewport()->mapToGlobal(QPoint(60, nBottom + 2 * h)));
    Tick();
    // The caret goes to the row under the pointer even when that is below the window: the new
    // first row, nRow + 3, plus the pointer's height in whole rows.
    EXPECT_EQ(m_view.CaretPos().y, nRow + 3 + (nBottom + 2 * h) / h);
    Release(QPoint(60, nBottom + 2 * h));
    EXPECT_FALSE(m_view.GetWnd()->HasCapture());
    const int nAfter = m_view.FirstRow();
    // After the release a late tick must not scroll, though the pointer is still outside.
    Tick();
    EXPECT_EQ(m_view.FirstRow(), nAfter);
}

TEST_F(MouseFixture, HoldingTheButtonBesideTheWindowScrollsAColumnPerTick)
{
    Load((std::string(300, 'x') + "\nshort").c_str());
    const int nRight = Viewport()->width();
    Press(At({5, 0}));
    struct Case { const char* what; int x; int columns; };
    // Distance makes no difference sideways, and the margin is still inside the window. The left
    // case comes last because it needs a column to scroll back over.
    const Case cases[] = {
        {"right of the window", nRight, 1},
        {"far right", nRight + 200, 1},
        {"over the margin", 3, 0},
        {"left of the window", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QCursor::setPos(Viewport()->mapToGlobal(QPoint(c.x, 5)));
        const int nBefore = m_view.FirstColumn();
        Tick();
        EXPECT_EQ(m_view.FirstColumn(), nBefore + c.columns);
        EXPECT_EQ(m_view.FirstRow(), 0);
    }
    Release(At({5, 0}));
}

TEST_F(MouseFixture, TheSelectionTimerRunsWhileTheButtonIsHeld)
{
    Load(NumberedLines(200).c_str());
    Press(At({2, 1}));
    QCursor::setPos(Viewport()->mapToGlobal(QPoint(60, Viewport()->height() + 2)));
    // Two pixels below the window each tick scrolls one row, so reaching row 2 shows that the
    // timer repeats. The wait runs the event loop, which the timer needs.
    QTRY_VERIFY_WITH_TIMEOUT(m_view.FirstRow() >= 2, 2000);
    Release(QPoint(60, Viewport()->height() + 2));
}

TEST_F(MouseFixture, LosingTheFocusEndsAMouseSelectionAtItsExtent)
{
    Load(kThreeLines);
    Press(At({1, 0}));
    Move(At({4, 1}));
    // Sent straight to the widget, so the test does not depend on the desktop moving the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(m_view.GetWidget(), &focusOut);
    EXPECT_FALSE(m_view.GetWnd()->HasCapture());
    // The button is still down here, but the selection has ended and must not follow.
    Move(At({2, 2}));
    ExpectSelection({1, 0}, {4, 1}, {4, 1});
    // Let go of the button, so later tests do not start with it held.
    Release(At({2, 2}));
}

} // namespace
