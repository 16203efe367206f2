#include "EditTestSupport.h"
#include "platform/CWndView.h"
#include "textview/CLineLayout.h"
#include "textview/CLongLineTable.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kTab = 4;

// Keys and edits on a line of a few hundred KiB give what a walk from the
// line's start gives: the caret's column, the cell under a click, the column
// kept across lines, and the text after typing, deleting and undoing.
TEST_F(EditFixture, KeysAndEditsOnALongLineMatchAWalkFromItsStart)
{
    std::string strLong = "  ";
    while (strLong.size() < size_t(20 * CLongLineTable::kLongForCheckpoints))
        strLong += "<a x=\"1\">t\xC3\xA9xt\t\xE4\xB8\xAD</a>";
    const std::string strText = strLong + "\nshort\tline\n" + strLong;
    Load(strText.c_str());
    const int n = int(strLong.size());
    const char* p = strLong.data();
    const auto column = [&](int x) { return CLineLayout::ColumnOfChar(p, n, x, kTab); };

    Press("End");
    EXPECT_EQ(m_view.CaretPos(), CPoint(n, 0));
    EXPECT_EQ(m_view.ColumnOfChar(0, n), column(n));
    EXPECT_GT(m_view.FirstColumn(), 0); // scrolled to show the caret
    Press("Left Left");
    EXPECT_EQ(m_view.CaretPos(), CPoint(n - 2, 0));
    Press("Home");
    EXPECT_EQ(m_view.CaretPos(), CPoint(2, 0)); // the first non-blank

    // The column is kept through a short line to the long one below.
    const int nMiddle = n / 2;
    Select(CPoint(nMiddle, 0), CPoint(nMiddle, 0));
    Press("Down Down");
    const int nWanted = column(nMiddle);
    EXPECT_EQ(m_view.CaretPos(), CPoint(CLineLayout::CharAtColumn(p, n, nWanted, kTab), 2));

    // A click far along the line lands on the character under the cell.
    Press("End");
    const CPoint pt = m_view.PosToPoint(CPoint(n - 40, 2));
    QTest::mouseClick(m_view.GetWnd()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(pt.x + 1, pt.y + 1));
    int nColumn = 0;
    const int nUnder = CLineLayout::CharCoveringColumnFrom(p, n, 0, nColumn, column(n - 40), kTab);
    EXPECT_EQ(m_view.CaretPos(), CPoint(nUnder, 2));

    // Typing at both ends, Backspace and Undo.
    Press("End");
    Type("z");
    Press("Ctrl+Home");
    Type("q");
    EXPECT_EQ(Text(), "q" + strLong + "\nshort\tline\n" + strLong + "z");
    Press("BackSpace");
    EXPECT_EQ(m_view.ColumnOfChar(2, n + 1), column(n) + 1);
    Press("Ctrl+Z Ctrl+Z Ctrl+Z");
    EXPECT_EQ(Text(), strText);
    EXPECT_EQ(m_view.ColumnOfChar(2, n), column(n));
}

} // namespace

namespace {

// The long lines in view are walked ahead while the window is idle, to
// their ends, and then nothing more is done until the view changes.
TEST_F(EditFixture, LongLinesInViewAreWalkedAheadWhileIdleAndIdleThenStaysIdle)
{
    std::string strLong;
    while (strLong.size() < size_t(3 << 20))
        strLong += "<a x=\"1\">t\xC3\xA9xt\t</a>";
    Load((strLong + "\n" + strLong).c_str());
    EXPECT_TRUE(m_view.IsBuildingAhead());
    for (int i = 0; i < 1000 && m_view.IsBuildingAhead(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(m_view.IsBuildingAhead());

    m_view.GetWnd()->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_FALSE(m_view.IsBuildingAhead());

    const int n = int(strLong.size());
    Press("Down End");
    EXPECT_EQ(m_view.CaretPos(), CPoint(n, 1));
    EXPECT_EQ(m_view.ColumnOfChar(1, n), CLineLayout::ColumnOfChar(strLong.data(), n, n, kTab));
}

} // namespace
