/*
 * Checks how the view looks and what it remembers: the line number gutter, the zoom by keys and
 * wheel, and the font dialog. Commands, keys and mouse events go in through the view or its
 * viewport, and results are read from its measurements, its painted image and the stored profile.
 * Changing the font or the gutter shifts the text, so several tests also check that the drawn
 * caret still stands on its cell.
 */
#include "ViewTestSupport.h"

#include "framework/CCmdUI.h"
#include "framework/Profile.h"
#include "platform/CFont.h"
#include "platform/CWndView.h"
#include "platform/Prompts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFontComboBox>
#include <QFontInfo>
#include <QImage>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <cstring>

namespace {

// The profile section under which the view keeps its line number and font settings.
const char* const kDisplay = "Editor\\View";

class DisplayFixture : public ViewFixture {
protected:
    void Command(UINT nID) { m_view.OnCmdMsg(nID, CN_COMMAND, nullptr); }
    // Reads a menu item's check mark through the view's own update handling, so it tests what the
    // menu would show.
    bool IsChecked(UINT nID)
    {
        CCmdUI state(nID, CCmdUI::MENU_ITEM);
        state.DoUpdate(&m_view);
        return state.GetCheck() != 0;
    }
    // A point inside the gutter, two pixels past the margin and halfway down the given visible
    // row, clear of the borders between rows.
    QPoint Gutter(int nRow)
    {
        return QPoint(CTextView::MARGIN_WIDTH + 2, nRow * m_view.RowHeight() + m_view.RowHeight() / 2);
    }
    // Sends a wheel turn straight to the viewport. A delta of 120 is one notch, and a negative one
    // turns towards the user.
    void Wheel(int nDelta, Qt::KeyboardModifiers mods)
    {
        const QPointF pt(100, 20);
        QWheelEvent event(pt, Viewport()->mapToGlobal(pt), QPoint(), QPoint(0, nDelta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Viewport(), &event);
    }
    // The screen caret stands where the caret's cell starts.
    void ExpectCaretOnItsCell()
    {
        const CCaret& caret = m_view.GetWnd()->Caret();
        EXPECT_TRUE(caret.IsShown());
        EXPECT_EQ(caret.Pos(), m_view.PosToPoint(m_view.CaretPos()));
        // Catches a caret that moved with the text but kept the height of an earlier font.
        EXPECT_EQ(caret.Rect().Height(), m_view.RowHeight());
    }
    // Some pixel of the rectangle differs from its first one.
    static bool HasInk(const QImage& img, const QRect& rc)
    {
        // QRect's bottom and right are the last pixels inside it, so both loops include them. A
        // rectangle of one colour gives false.
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            for (int x = rc.left(); x <= rc.right(); ++x)
                if (img.pixel(x, y) != img.pixel(rc.left(), rc.top()))
                    return true;
        return false;
    }
};

TEST_F(DisplayFixture, LineNumbersStandInAGutterAsWideAsTheLargestNumberAndAreRemembered)
{
    Load(NumberedLines(9).c_str());
    const int w = m_view.CellWidth();
    EXPECT_FALSE(IsChecked(ID_VIEW_LINE_NUMBERS));
    EXPECT_EQ(m_view.TextLeft(), CTextView::MARGIN_WIDTH);

    Command(ID_VIEW_LINE_NUMBERS);
    EXPECT_TRUE(IsChecked(ID_VIEW_LINE_NUMBERS));
    // The default differs from the value expected, here and at the end of the test, so a missing
    // entry cannot pass for a stored one.
    EXPECT_EQ(GetProfileInt(kDisplay, "LineNumbers", 0), 1);
    // One digit and half a cell on either side; the text moves right of it.
    EXPECT_EQ(m_view.TextLeft(), CTextView::MARGIN_WIDTH + 2 * w);
    EXPECT_EQ(m_view.PosToPoint(CPoint(0, 0)).x, m_view.TextLeft());
    const QImage img = Viewport()->grab().toImage();
    const int h = m_view.RowHeight();
    EXPECT_TRUE(HasInk(img, QRect(CTextView::MARGIN_WIDTH, 0, 2 * w, h)));      // "1"
    // Nine lines fill rows 0 to 8; the gutter at row 9 must be blank.
    EXPECT_FALSE(HasInk(img, QRect(CTextView::MARGIN_WIDTH, 9 * h, 2 * w, h))); // no tenth line

    // A tenth line needs a second digit.
    int nLine, nChar;
    // Appends a line through the buffer, not the view, so the gutter has to widen in answer to the
    // change: two digits and two half cells make 3 * w.
    m_buffer.InsertString(nullptr, 8, m_buffer.LineLength(8), "\r\nten", nLine, nChar, 0);
    EXPECT_EQ(m_view.TextLeft(), CTextView::MARGIN_WIDTH + 3 * w);
    // The gutter takes its width from the text, so fewer columns may fit.
    EXPECT_EQ(m_view.ColumnsInView(), (m_view.GetWnd()->GetClientRect().Width() - m_view.TextLeft()) / w);
    ExpectCaretOnItsCell();

    // Another view starts as the last one was left.
    {
        CTextView other;
        other.GetWidget();
        EXPECT_TRUE(other.HasLineNumbers());
    }
    Command(ID_VIEW_LINE_NUMBERS);
    EXPECT_EQ(m_view.TextLeft(), CTextView::MARGIN_WIDTH);
    EXPECT_EQ(GetProfileInt(kDisplay, "LineNumbers", 1), 0);
}

TEST_F(DisplayFixture, ClicksInTheGutterSelectLinesAndDragsExtendByLines)
{
    Load(NumberedLines(8).c_str());
    m_view.ShowLineNumbers(true);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Gutter(1));
    // A whole line runs from its start to the start of the next one, so its line end is selected
    // as well.
    EXPECT_EQ(Low(), CPoint(0, 1));
    EXPECT_EQ(High(), CPoint(0, 2));

    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Gutter(2));
    QTest::mouseMove(Viewport(), Gutter(4));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Gutter(4));
    EXPECT_EQ(Low(), CPoint(0, 2));
    EXPECT_EQ(High(), CPoint(0, 5));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);

    // Just right of the gutter is the text.
    const QPoint ptText(m_view.TextLeft() + 1, Gutter(3).y());
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ptText);
    EXPECT_FALSE(m_view.HasSelection());
    EXPECT_EQ(m_view.CaretPos(), CPoint(0, 3));
}

TEST_F(DisplayFixture, ZoomKeysChangeTheCellAndTheCaretAndSelectionFollow)
{
    Load("alpha\tbeta\nsecond line\nthird");
    m_view.ShowLineNumbers(true);
    Select(CPoint(1, 1), CPoint(6, 1));
    const int nRow = m_view.RowHeight();
    const int nCell = m_view.CellWidth();

    struct Case {
        const char* keys;
        int rowChange; // -1 smaller, 0 as at first, 1 larger
    };
    // The rows build on one another: each starts from the size the row before left, while the
    // change is measured against the first size. The last row leaves a larger font, which the
    // check after the loop needs.
    const Case cases[] = {
        {"Ctrl++", 1}, {"Ctrl+Shift++", 1}, {"Ctrl+=", 1}, {"Ctrl+/", 0},
        {"Ctrl+- Ctrl+- Ctrl+-", -1}, {"Ctrl+/", 0}, {"Ctrl+=", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Press(c.keys);
        const int nNow = m_view.RowHeight();
        EXPECT_EQ(nNow > nRow ? 1 : nNow < nRow ? -1 : 0, c.rowChange);
        if (c.rowChange == 0) {
            // The reset must give back the exact cell, not one a rounding step away.
            EXPECT_EQ(m_view.CellWidth(), nCell);
        }
        ExpectCaretOnItsCell();
        // Three lines need one digit, so the gutter is two cells wide, counted in the new cell
        // width.
        EXPECT_EQ(m_view.TextLeft(), CTextView::MARGIN_WIDTH + 2 * m_view.CellWidth());
        // Going to a point and back only works if drawing and hit testing both use the new cell
        // width for the tab.
        EXPECT_EQ(m_view.PointToPos(m_view.PosToPoint(CPoint(7, 0))), CPoint(7, 0)); // after the tab
        EXPECT_EQ(Low(), CPoint(1, 1));
        EXPECT_EQ(High(), CPoint(6, 1));
    }
    // The last size is remembered, in pixels; the reset forgets it.
    EXPECT_GT(GetProfileInt(kDisplay, "FontHeight", 0), 0);
    Press("Ctrl+/");
    EXPECT_EQ(GetProfileInt(kDisplay, "FontHeight", 0), 0);
    // Ctrl+0 stays bookmark 0's.
    Press("Ctrl+0");
    EXPECT_EQ(m_view.RowHeight(), nRow);
    EXPECT_NE(m_buffer.LineFlags(1) & LINE_BOOKMARK_0, 0u);
}

TEST_F(DisplayFixture, CtrlWheelZoomsByNotchesAndAPlainWheelDoesNot)
{
    Load(NumberedLines(200).c_str());
    const int nRow = m_view.RowHeight();
    Wheel(120, Qt::ControlModifier);
    const int nLarger = m_view.RowHeight();
    EXPECT_GT(nLarger, nRow);
    // The row height must not change until the deltas add up to 120; then the second half
    // completes the step.
    Wheel(60, Qt::ControlModifier); // half a notch waits for the other half
    EXPECT_EQ(m_view.RowHeight(), nLarger);
    Wheel(60, Qt::ControlModifier);
    EXPECT_GT(m_view.RowHeight(), nLarger);
    // Two notches back undo the two steps made so far, with no part of a notch left over.
    Wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(m_view.RowHeight(), nRow);
    // None of the turns with Ctrl may have scrolled the view.
    EXPECT_EQ(m_view.FirstRow(), 0);
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(m_view.RowHeight(), nRow);
    EXPECT_GT(m_view.FirstRow(), 0);
}

TEST_F(DisplayFixture, TheFontDialogOffersFixedPitchFacesAndTheChoiceIsRemembered)
{
    Load("alpha\nbeta");
    const int nRow = m_view.RowHeight();
    struct Case {
        bool accept;
    };
    // The rejected run comes first, while no face is stored yet, so it can show that cancelling
    // stores nothing.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.accept);
        bool bMonospacedOnly = false;
        PROMPTHOOKS hooks;
        // Stands in for the user while the dialog is up: it fills in the fields, and its result
        // says whether the dialog was accepted.
        hooks.pfnModal = [&](QDialog& dlg) {
            auto* pFace = dlg.findChild<QFontComboBox*>(QStringLiteral("face"));
            auto* pSize = dlg.findChild<QSpinBox*>(QStringLiteral("size"));
            // If a field is not found, the flag stays false and the check after the command fails,
            // without a null pointer being used.
            if (!pFace || !pSize)
                return int(QDialog::Rejected);
            bMonospacedOnly = pFace->fontFilters() == QFontComboBox::MonospacedFonts;
            pFace->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono")));
            pSize->setValue(22);
            return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
        };
        // The hook holds references to locals of this loop pass, so it is installed only until the
        // end of the pass.
        CPromptHookScope scope(hooks);
        Command(ID_VIEW_FONT);
        EXPECT_TRUE(bMonospacedOnly);
        if (!c.accept) {
            EXPECT_EQ(m_view.RowHeight(), nRow);
            EXPECT_EQ(GetProfileString(kDisplay, "FontFace"), "");
            continue;
        }
        EXPECT_GT(m_view.RowHeight(), nRow);
        ExpectCaretOnItsCell();
        EXPECT_EQ(GetProfileString(kDisplay, "FontFace"), "DejaVu Sans Mono");
        // The dialog sizes in points, the settings in pixels.
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(22);
        // The pixel size depends on the screen: at 96 dots per inch 22 points are about 29 pixels.
        // It is therefore taken from Qt, not written as a number.
        EXPECT_EQ(GetProfileInt(kDisplay, "FontHeight", 0), QFontInfo(font).pixelSize());
    }
    // The document's font gives way to the one chosen.
    LOGFONT lfDocument;
    std::strcpy(lfDocument.lfFaceName, "Courier");
    const LOGFONT lf = CTextView::ChosenViewFont(lfDocument);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans Mono");
    // A negative height in a LOGFONT means the height of the characters, not of the cell, so the
    // stored pixel size appears here with its sign turned.
    EXPECT_EQ(lf.lfHeight, -GetProfileInt(kDisplay, "FontHeight", 0));
}

} // namespace
