#include "ResultsFrameFixture.h"

#include "app/CMainFrame.h"
#include "framework/CSplitterWnd.h"
#include "framework/CStatusBar.h"
#include "framework/Profile.h"
#include "res/ResourceData.h"
#include "xmlui/CQuilletView.h"
#include "xmlui/CResultsPane.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>

namespace {

const char* const TEXT =
    "<r>\n"         // line 1
    "  <a/>\n"      // line 2
    "  <bb/>\n"     // line 3
    "  <ccc/>\n"    // line 4
    "</r>";         // line 5

class ResultsPaneTest : public ResultsFrameTest {
protected:
    void SetUp() override
    {
        // This comes before the frame is loaded, so a height left by a run that never reached
        // TearDown cannot reach the test.
        RemoveProfileEntry("Results", "Height");
        OpenFrame(TEXT);
    }
    void TearDown() override { RemoveProfileEntry("Results", "Height"); }

    // The cast is unchecked and holds only while the frame's central widget is a QSplitter. Index
    // 0 is the splitter of the document panes, index 1 the results pane.
    QSplitter& Column() const { return *static_cast<QSplitter*>(m_frame.centralWidget()); }

    // Three results, on lines 4, 2 and 3, shown.
    void List3()
    {
        Pane().StartResults("Validation: t.xsd — 3 errors");
        Pane().AddResult(4, 3, "Element 'ccc': not expected.");
        Pane().AddResult(2, 3, "Element 'a': missing child.");
        Pane().AddResult(3, 5, "Element 'bb': wrong type.");
        Pane().ShowResults();
        QApplication::processEvents();
    }
    // The point is in the coordinates of the list's viewport, so clicks must be sent to viewport()
    // and not to the list itself.
    QPoint RowPoint(int nRow) const
    {
        return List().visualRect(List().model()->index(nRow, 2)).center();
    }
};

TEST_F(ResultsPaneTest, PaneStandsBetweenTheDocumentPanesAndTheStatusBar)
{
    EXPECT_TRUE(Pane().isHidden());
    List3();
    ASSERT_TRUE(Pane().IsOpen());
    EXPECT_EQ(Column().orientation(), Qt::Vertical);
    EXPECT_EQ(Column().indexOf(m_frame.GetSplitter()), 0);
    EXPECT_EQ(Column().indexOf(&Pane()), 1);
    // Both sides are in frame coordinates. The + 1 lets the edges touch: a pane ending at y 570
    // above a status bar starting at 570 passes as 570 < 571.
    EXPECT_LT(Pane().mapTo(&m_frame, QPoint(0, Pane().height())).y(), m_frame.GetStatusBar()->geometry().top() + 1);
    EXPECT_EQ(Pane().GetTitle(), "Validation: t.xsd — 3 errors");
    EXPECT_EQ(List().model()->rowCount(), 3);
    EXPECT_EQ(List().model()->index(1, 0).data().toString(), "2");
    EXPECT_EQ(List().model()->index(1, 1).data().toString(), "3");
    EXPECT_EQ(List().model()->index(1, 2).data().toString(), "Element 'a': missing child.");

    // Assistive tools read the list by its title, and each row whole.
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(&List());
    ASSERT_NE(pAccessible, nullptr);
    EXPECT_EQ(pAccessible->text(QAccessible::Name).toStdString(), "Validation: t.xsd — 3 errors");
    EXPECT_EQ(List().model()->index(0, 2).data(Qt::AccessibleTextRole).toString(),
              "Line 4, column 3: Element 'ccc': not expected.");

    // A query bar stands between the title and the list.
    auto* pBar = new QLineEdit;
    Pane().SetQueryBar(pBar);
    QApplication::processEvents();
    // The pane has become the bar's parent, so Qt deletes the bar with the pane and the test must
    // not.
    EXPECT_EQ(pBar->parentWidget(), &Pane());
    EXPECT_TRUE(pBar->isVisible());
    EXPECT_LE(pBar->geometry().bottom(), List().geometry().top());
    EXPECT_GE(pBar->geometry().top(), Pane().GetCloseButton()->geometry().bottom());
}

TEST_F(ResultsPaneTest, DoubleClickAndEnterSelectTheLineAndFocusTheText)
{
    List3();
    List().setFocus();
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowPoint(0));
    EXPECT_EQ(SelectedLine(), -1); // one click only picks the row
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, RowPoint(0));
    EXPECT_EQ(SelectedLine(), 3);
    EXPECT_TRUE(Xml().GetWidget()->hasFocus());
    EXPECT_EQ(m_frame.GetMessageText(), "Element 'ccc': not expected. Line 4, Column 3");

    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Down);
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(SelectedLine(), 1);
    EXPECT_TRUE(Xml().GetWidget()->hasFocus());
}

TEST_F(ResultsPaneTest, F4AndShiftF4WalkTheResultsFromAnywhere)
{
    List3();
    struct Step { QWidget* pFocus; Qt::KeyboardModifiers modifiers; int nRow; int nLine; };
    QWidget* pText = Xml().GetWidget();
    QWidget* pTree = m_frame.GetSplitter()->GetPane(0)->GetWidget();
    const Step steps[] = {
        {pText, Qt::NoModifier, 0, 3},    {pText, Qt::NoModifier, 1, 1},    {pTree, Qt::NoModifier, 2, 2},
        {pText, Qt::NoModifier, 0, 3},    // wraps to the first
        {&List(), Qt::ShiftModifier, 2, 2}, // and back to the last
        {pText, Qt::ShiftModifier, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nRow);
        step.pFocus->setFocus();
        QTest::keyClick(step.pFocus, Qt::Key_F4, step.modifiers);
        EXPECT_EQ(Pane().CurrentResult(), step.nRow);
        EXPECT_EQ(SelectedLine(), step.nLine);
    }
}

TEST_F(ResultsPaneTest, EscAndTheCloseButtonCloseThePane)
{
    List3();
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Escape);
    EXPECT_TRUE(Pane().isHidden());
    EXPECT_TRUE(Xml().GetWidget()->hasFocus());

    // F4 opens it again on the next result.
    QTest::keyClick(Xml().GetWidget(), Qt::Key_F4);
    EXPECT_TRUE(Pane().IsOpen());
    QTest::mouseClick(Pane().GetCloseButton(), Qt::LeftButton);
    EXPECT_TRUE(Pane().isHidden());

    // With nothing listed, F4 does nothing.
    Pane().StartResults("Nothing");
    QTest::keyClick(Xml().GetWidget(), Qt::Key_F4);
    EXPECT_TRUE(Pane().isHidden());
}

TEST_F(ResultsPaneTest, TheDraggedHeightIsKeptInTheSettings)
{
    List3();
    // QSplitter keeps handle(0) hidden. handle(1) is the grip above the widget at index 1, the
    // results pane.
    QSplitterHandle* pHandle = Column().handle(1);
    ASSERT_NE(pHandle, nullptr);
    const int nBefore = Pane().height();
    const QPoint ptGrip = pHandle->rect().center();
    QTest::mousePress(pHandle, Qt::LeftButton, {}, ptGrip);
    // The pane lies below the grip, so moving up by 60 makes it 60 higher.
    QTest::mouseMove(pHandle, ptGrip - QPoint(0, 60));
    QTest::mouseRelease(pHandle, Qt::LeftButton, {}, ptGrip - QPoint(0, 60));
    QApplication::processEvents();
    const int nAfter = Pane().height();
    EXPECT_EQ(nAfter, nBefore + 60);
    // The default of 0 cannot pass for a stored height, because nAfter is at least 60 here.
    EXPECT_EQ(GetProfileInt("Results", "Height", 0), nAfter);

    Pane().CloseResults();
    // Other sizes are forced on the splitter while the pane is closed, so the height checked below
    // has to be restored by ShowResults().
    Column().setSizes({500, 20});
    Pane().ShowResults();
    QApplication::processEvents();
    EXPECT_EQ(Pane().height(), nAfter);
}

TEST_F(ResultsPaneTest, AMillionResultsAreListedAndReachable)
{
    constexpr int ROWS = 1000000;
    Pane().StartResults("Many");
    for (int i = 0; i < ROWS; ++i)
        Pane().AddResult(2 + i % 3, 1, "Element 'a': not expected.");
    Pane().ShowResults();
    QApplication::processEvents();
    EXPECT_EQ(List().model()->rowCount(), ROWS);
    // No widget stands for a row.
    EXPECT_LT(List().viewport()->findChildren<QWidget*>().size(), 4);
    Xml().GetWidget()->setFocus();
    // No result is current yet, so Shift+F4 starts from the end and must reach the last of the
    // million rows.
    QTest::keyClick(Xml().GetWidget(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(Pane().CurrentResult(), ROWS - 1);
    EXPECT_EQ(SelectedLine(), (2 + (ROWS - 1) % 3) - 1);
    // A row scrolled out of sight has a rectangle outside the viewport, so this proves that the
    // list scrolled to the chosen one.
    EXPECT_TRUE(List().viewport()->rect().intersects(List().visualRect(List().currentIndex())));
}

} // namespace
