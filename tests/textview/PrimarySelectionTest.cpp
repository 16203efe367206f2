/*
 * Checks how an edit view shares its selection with the desktop's primary selection: what it
 * offers after selecting, and what a middle click inserts. A derived view replaces both desktop
 * calls, counting the offers and handing out a string set by the test, so the real desktop
 * selection is neither read nor changed.
 */
#include "ViewTestSupport.h"

#include "platform/CWndView.h"
#include "textview/CTextEditView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>

#include <string>

namespace {

// An edit view whose desktop primary selection is the test's.
class CDesktopSelectionView : public CTextEditView {
public:
    // An offer carries no text; the text is asked for separately through PrimarySelectionText.
    void OfferPrimarySelection() override { ++m_nOffers; }
    bool TakePrimarySelection(std::string& strOut) override
    {
        // Returns false for an empty desktop string, and the middle click then leaves text, caret
        // and selection alone.
        LinesFromDesktop(m_strDesktop, strOut);
        return !m_strDesktop.empty();
    }

    int m_nOffers = 0;
    std::string m_strDesktop;
};

class PrimarySelectionTest : public TextViewFixture {
protected:
    // Gives the base fixture this view to work on, so its helpers act on the derived class.
    CTextView& View() override { return m_view; }
    QWidget* Viewport() { return m_view.GetWnd()->viewport(); }
    QPoint At(CPoint pos)
    {
        const CPoint pt = m_view.PosToPoint(pos);
        return QPoint(pt.x + 1, pt.y + m_view.RowHeight() / 2);
    }
    std::string Primary()
    {
        std::string strText;
        m_view.PrimarySelectionText(strText);
        return strText;
    }
    std::string Text() const
    {
        std::string strText;
        // Copies from the start of the first line to the end of the last, joined by a bare newline
        // whatever line ends the buffer keeps.
        m_buffer.CopyText(0, 0, m_buffer.LineCount() - 1, m_buffer.LineLength(m_buffer.LineCount() - 1), strText,
                          "\n");
        return strText;
    }

    CDesktopSelectionView m_view;
};

// Selecting by keys or mouse offers the selection; the text offered is the
// last selection, moved by edits, even after the caret has left it.
TEST_F(PrimarySelectionTest, SelectingOffersTheLastSelectionToTheDesktop)
{
    Load("one two\nthree");
    EXPECT_EQ(Primary(), "");
    Press("Shift+Right Shift+Right Shift+Right");
    EXPECT_GT(m_view.m_nOffers, 0);
    EXPECT_EQ(Primary(), "one");
    Press("Down");
    EXPECT_EQ(Primary(), "one");
    Press("Ctrl+Home");
    // Two characters typed before the remembered range move it from 0-3 to 2-5, so it still reads
    // the same word.
    QTest::keyClicks(m_view.GetWidget(), QStringLiteral("xy"));
    EXPECT_EQ(Text(), "xyone two\nthree");
    EXPECT_EQ(Primary(), "one");

    // How many offers one gesture makes is left open; the tests ask only that the count grows.
    const int nOffers = m_view.m_nOffers;
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, At({6, 0}));
    QTest::mouseMove(Viewport(), At({2, 1}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At({2, 1}));
    EXPECT_GT(m_view.m_nOffers, nOffers);
    EXPECT_EQ(Primary(), "two\nth");
}

// A middle click puts the desktop's selection in at the clicked point, as one
// undo step, and leaves a selection elsewhere alone.
TEST_F(PrimarySelectionTest, AMiddleClickPastesThePrimarySelectionAtThePoint)
{
    struct Case {
        const char* what;
        const char* desktop;
        CPoint at;
        const char* expected;
        CPoint caret;
    };
    // The first case clicks inside the selection 0-4 and still inserts at the point, without
    // replacing what is selected. In the last the caret stays at 4, the end of that selection.
    const Case cases[] = {
        {"one line", "XY", {3, 0}, "abcXY def\nghi", {5, 0}},
        {"several lines", "1\n2", {1, 1}, "abc def\ng1\n2hi", {1, 2}},
        {"nothing on the desktop", "", {1, 1}, "abc def\nghi", {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("abc def\nghi");
        Select({0, 0}, {4, 0});
        m_view.m_strDesktop = c.desktop;
        QTest::mouseClick(Viewport(), Qt::MiddleButton, {}, At(c.at));
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(m_view.CaretPos(), c.caret);
        if (*c.desktop) {
            EXPECT_FALSE(m_view.HasSelection());
            Press("Ctrl+Z");
            EXPECT_EQ(Text(), "abc def\nghi");
            // Nothing is left to undo after one Ctrl+Z, so even a paste of several lines was a
            // single step.
            EXPECT_FALSE(m_buffer.HasUndo());
        }
    }
    Load("abc");
    m_buffer.SetReadOnlyFlag(true);
    QTest::mouseClick(Viewport(), Qt::MiddleButton, {}, At({1, 0}));
    EXPECT_EQ(Text(), "abc");
}

} // namespace
