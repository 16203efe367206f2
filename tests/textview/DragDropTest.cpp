/*
 * Checks how the edit view takes text from a drag and gives it to one. DragOver sends an enter and
 * a move event, Drop follows them with the drop event, and DragSelection plays the press, move and
 * release that make the view itself the source. DragSelectionTo joins both sides: its hook feeds
 * the dragged text back into the same view while the view's own drag is still running. The tests
 * then compare text, selection, caret, scroll position and undo state of the fixture's one view
 * and buffer, so table cases that edit load their text anew.
 */
#include "EditTestSupport.h"

#include "platform/COleDataSource.h"
#include "platform/CWndView.h"
#include "textbuffer/TextBufferDefs.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// Drags are synthetic events sent to the view's text area, as the desktop
// sends them; a drag that starts in the view runs through a hook in place
// of the desktop's drag loop.
class DragDropTest : public EditFixture {
protected:
    QWidget* Area() { return m_view.GetWnd()->viewport(); }
    // Over the left part of the cell of pos, in the middle of its row.
    QPoint At(CPoint pos)
    {
        // One pixel right and half a row down from the cell's corner keeps the point inside the
        // cell, so it stands for pos and not for the position after it or a neighbouring row.
        const CPoint pt = m_view.PosToPoint(pos);
        return QPoint(pt.x + 1, pt.y + m_view.RowHeight() / 2);
    }
    static QMimeData* TextData(const QString& strText)
    {
        // The caller owns the data and must keep it alive while the events are handled, since drag
        // events hold only the pointer.
        auto* pData = new QMimeData;
        pData->setText(strText);
        return pData;
    }
    // Enters and moves over pt; the action the view takes, IgnoreAction when
    // it refuses.
    Qt::DropAction DragOver(const QMimeData* pData, QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QDragEnterEvent enter(pt, kActions, pData, Qt::LeftButton, mods);
        QApplication::sendEvent(Area(), &enter);
        // No move is sent after a refused enter, so IgnoreAction can come from either of the two
        // handlers.
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(pt, kActions, pData, Qt::LeftButton, mods);
        QApplication::sendEvent(Area(), &move);
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction Drop(const QMimeData* pData, QPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Qt::DropAction action = DragOver(pData, pt, mods);
        QDropEvent drop(pt, kActions, pData, Qt::LeftButton, mods);
        // The drop is sent even when the drag was refused, so the drop handler must refuse it by
        // itself; the event then carries a move as its action.
        drop.setDropAction(action == Qt::IgnoreAction ? Qt::MoveAction : action);
        QApplication::sendEvent(Area(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    // Presses inside the selection and moves away, which starts a drag;
    // fnLoop stands for the desktop's drag loop.
    void DragSelection(const DRAGLOOPFN& fnLoop)
    {
        // The hook is in place until this function returns, so the mouse move below runs fnLoop.
        // The selection must not be empty: Low() is its first position, and the press has to fall
        // on selected text.
        CDragLoopHookScope hook(fnLoop);
        const QPoint ptPress = At(Low());
        QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, ptPress);
        // Three rows down is far enough to count as a drag; a move of a few pixels still counts as
        // a click.
        QTest::mouseMove(Area(), ptPress + QPoint(0, 3 * m_view.RowHeight()));
        QTest::mouseRelease(Area(), Qt::LeftButton, Qt::NoModifier, ptPress + QPoint(0, 3 * m_view.RowHeight()));
    }
    // Drags the selection and drops it at pos of this view.
    void DragSelectionTo(CPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The dragged text is copied into fresh MIME data and dropped before the loop returns, so
        // the view handles the drop while it is still the source. The cast needs DROPEFFECT to
        // number its values as Qt does: none 0, copy 1, move 2.
        DragSelection([&](const COleDataSource& source, CWndView*, DROPEFFECT) {
            std::unique_ptr<QMimeData> pData(TextData(QString::fromStdString(source.GetText())));
            return static_cast<DROPEFFECT>(Drop(pData.get(), At(pos), mods));
        });
    }

    static constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;
};

TEST_F(DragDropTest, TextFromAnotherProgramDropsInSelectedAsOneUndoStep)
{
    struct Case { const char* what; QString data; CPoint at; const char* expected; CPoint low; CPoint high; };
    const Case cases[] = {
        {"inside a line", "xy", {1, 0}, "axybc\ndef", {1, 0}, {3, 0}},
        {"lines split at lone LFs", "1\n2", {2, 1}, "abc\nde1\n2f", {2, 1}, {1, 2}},
        {"past a line's end at the end", "z", {9, 0}, "abcz\ndef", {3, 0}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("abc\ndef");
        std::unique_ptr<QMimeData> pData(TextData(c.data));
        // A column of 9 or more marks a drop past the line's end: the point is taken 20 pixels
        // from the right edge, in the first row. The text then goes to column 3, the end of "abc".
        const QPoint pt = c.at.x < 9 ? At(c.at) : QPoint(Area()->width() - 20, At({0, 0}).y());
        EXPECT_EQ(Drop(pData.get(), pt), Qt::MoveAction);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(Low(), c.low);
        EXPECT_EQ(High(), c.high);
        // The caret ends behind the dropped text, at the high end of the selection.
        EXPECT_EQ(m_view.CaretPos(), c.high);
        EXPECT_EQ(UndoText(), "&Undo Drag And Drop\tCtrl+Z");
        Press("Ctrl+Z");
        // A single Ctrl+Z must bring back the whole text, also when the drop had split a line.
        EXPECT_EQ(Text(), "abc\ndef");
    }
}

TEST_F(DragDropTest, CtrlCopiesAndOnlyTextThatMayChangeTakesDrops)
{
    Load("abc");
    std::unique_ptr<QMimeData> pText(TextData("x"));
    // This only drags over and never drops, so the check for an empty undo list further down still
    // holds.
    EXPECT_EQ(DragOver(pText.get(), At({1, 0}), Qt::ControlModifier), Qt::CopyAction);

    // Files go to the main window, which opens them.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.xml")});
    // The file drag carries text as well, so it is the URLs that must make the view refuse it, not
    // a lack of text.
    files.setText("/tmp/a.xml");
    EXPECT_EQ(Drop(&files, At({1, 0})), Qt::IgnoreAction);
    QMimeData image;
    image.setData("image/png", QByteArray("\x89PNG", 4));
    EXPECT_EQ(Drop(&image, At({1, 0})), Qt::IgnoreAction);
    std::unique_ptr<QMimeData> pEmpty(TextData(""));
    EXPECT_EQ(Drop(pEmpty.get(), At({1, 0})), Qt::IgnoreAction);

    // A refused drop must not leave even an empty undo step behind.
    EXPECT_FALSE(m_buffer.HasUndo());

    m_buffer.SetReadOnlyFlag(true);
    // The view took this same text above, so the refusal here comes from the read-only flag.
    EXPECT_EQ(Drop(pText.get(), At({1, 0})), Qt::IgnoreAction);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(DragDropTest, DraggingTheSelectionMovesOrCopiesItAsOneUndoStep)
{
    struct Case {
        const char* what;
        CPoint from, to; // the selection
        CPoint drop;
        Qt::KeyboardModifiers mods;
        const char* expected;
        CPoint low, high;
    };
    const Case cases[] = {
        {"to a later line", {1, 0}, {3, 0}, {2, 1}, Qt::NoModifier, "a\ndebcf\nghi", {2, 1}, {4, 1}},
        {"to an earlier place", {1, 1}, {3, 2}, {1, 0}, Qt::NoModifier, "aef\nghibc\nd", {1, 0}, {3, 1}},
        {"with Ctrl, a copy", {1, 0}, {3, 0}, {2, 1}, Qt::ControlModifier, "abc\ndebcf\nghi", {2, 1}, {4, 1}},
        {"right after itself", {0, 0}, {2, 0}, {2, 0}, Qt::NoModifier, "abc\ndef\nghi", {0, 0}, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("abc\ndef\nghi");
        Select(c.from, c.to);
        DragSelectionTo(c.drop, c.mods);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(Low(), c.low);
        EXPECT_EQ(High(), c.high);
        EXPECT_EQ(UndoText(), "&Undo Drag And Drop\tCtrl+Z");
        Press("Ctrl+Z");
        EXPECT_EQ(Text(), "abc\ndef\nghi");
        // Nothing is left to undo after one Ctrl+Z, so removing the text and inserting it
        // elsewhere form one group.
        EXPECT_FALSE(m_buffer.HasUndo());
    }
}

TEST_F(DragDropTest, DroppingTheSelectionOnItselfOnlyPlacesTheCaret)
{
    Load("abc\ndef");
    Select({0, 0}, {2, 1});
    DragSelectionTo({1, 1});
    EXPECT_EQ(Text(), "abc\ndef");
    EXPECT_FALSE(m_view.HasSelection());
    EXPECT_EQ(m_view.CaretPos(), CPoint(1, 1));
    EXPECT_FALSE(m_buffer.HasUndo());
}

TEST_F(DragDropTest, DraggingOutRemovesTheTextOnlyAfterAMove)
{
    struct Case { DROPEFFECT effect; const char* expected; };
    const Case cases[] = {
        {DROPEFFECT_MOVE, "aef"}, {DROPEFFECT_COPY, "abc\ndef"}, {DROPEFFECT_NONE, "abc\ndef"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Load("abc\ndef");
        Select({1, 0}, {1, 1});
        std::string strOffered;
        DROPEFFECT offered = DROPEFFECT_NONE;
        // The hook reports an effect without dropping anything into the view, so a change of the
        // text can come only from the source side of the drag. After a move "bc\nd" goes, which
        // joins "a" and "ef".
        DragSelection([&](const COleDataSource& source, CWndView*, DROPEFFECT dwEffects) {
            strOffered = source.GetText();
            offered = dwEffects;
            return c.effect;
        });
        EXPECT_EQ(strOffered, "bc\nd");
        EXPECT_EQ(offered, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        EXPECT_EQ(Text(), c.expected);
        // A copy or a cancelled drag must not leave an undo step either.
        EXPECT_EQ(m_buffer.HasUndo(), c.effect == DROPEFFECT_MOVE);
    }
}

TEST_F(DragDropTest, APressInsideTheSelectionStartsNoDragUntilThePointerMovesFarEnough)
{
    Load("abcdef");
    Select({1, 0}, {5, 0});
    int nDrags = 0;
    CDragLoopHookScope hook([&](const COleDataSource&, CWndView*, DROPEFFECT) {
        ++nDrags;
        return DROPEFFECT_NONE;
    });
    QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, At({2, 0}));
    // Two pixels across and one down is too little for a drag, so the release acts as a click: it
    // drops the selection and puts the caret at the pressed position, column 2.
    QTest::mouseMove(Area(), At({2, 0}) + QPoint(2, 1));
    QTest::mouseRelease(Area(), Qt::LeftButton, Qt::NoModifier, At({2, 0}) + QPoint(2, 1));
    EXPECT_EQ(nDrags, 0);
    EXPECT_EQ(m_view.CaretPos(), CPoint(2, 0));
    EXPECT_FALSE(m_view.HasSelection());
}

TEST_F(DragDropTest, DragsNearTheEdgesScrollAndTheDropCaretFollows)
{
    Load(NumberedLines(100).c_str());
    m_view.ScrollRowsTo(10, true);
    m_view.ScrollColumnsTo(3, true);
    Select({5, 12}, {5, 12});
    std::unique_ptr<QMimeData> pData(TextData("x"));
    const CCaret& caret = m_view.GetWnd()->Caret();
    const int nRight = Area()->width();
    const int nBottom = Area()->height();
    struct Case { const char* what; QPoint pt; int firstRow; int firstColumn; };
    // The cases build on one another, starting from row 10 and column 3: the top edge scrolls to
    // row 9, the bottom edge back to 10, the two points at the left to columns 2 and 1, the right
    // edge to 2. Each DragOver scrolls by one step at most, and their order must stay as it is.
    const Case cases[] = {
        {"the top edge", {100, 2}, 9, 3},
        {"the bottom edge", {100, nBottom - 3}, 10, 3},
        {"over the margin", {10, 50}, 10, 2},
        {"just right of the margin", {23, 50}, 10, 1},
        {"the right edge", {nRight - 2, 50}, 10, 2},
        {"the middle", {100, 50}, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragOver(pData.get(), c.pt);
        EXPECT_EQ(m_view.FirstRow(), c.firstRow);
        EXPECT_EQ(m_view.FirstColumn(), c.firstColumn);
    }
    // The grey caret stands at the position under the pointer.
    EXPECT_TRUE(caret.IsShown());
    EXPECT_EQ(caret.Pos(), m_view.PosToPoint(m_view.PointToPos(CPoint(100, 50))));
    QDragLeaveEvent leave;
    QApplication::sendEvent(Area(), &leave);
    EXPECT_EQ(m_view.CaretPos(), CPoint(5, 12));
    EXPECT_TRUE(caret.IsShown());
    EXPECT_EQ(caret.Pos(), m_view.PosToPoint(m_view.CaretPos()));
}

// Scrolled to the right, a short line's end lies left of the window.
TEST_F(DragDropTest, TheDropCaretHidesLeftOfTheWindowAndTheDropGoesToTheLineEnd)
{
    Load("ab\nabcdefghijklmnopqrstuvwxyz");
    m_view.ScrollColumnsTo(10, true);
    std::unique_ptr<QMimeData> pData(TextData("x"));
    // The x is given outright, because column 0 lies left of the window after scrolling by 10
    // columns. "ab" ends at column 2, also left of column 10, so there is no visible place for the
    // drop caret.
    DragOver(pData.get(), QPoint(100, At({0, 0}).y()));
    EXPECT_FALSE(m_view.GetWnd()->Caret().IsShown());
    Drop(pData.get(), QPoint(100, At({0, 0}).y()));
    EXPECT_EQ(Text(), "abx\nabcdefghijklmnopqrstuvwxyz");
}

} // namespace
