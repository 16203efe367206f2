#include "SearchDialogSupport.h"

#include <QLabel>
#include <QTest>

namespace {

class GoToLineTest : public SearchDialogFixture {
protected:
    // Types the target into the dialog's field and presses Enter there.
    static void Enter(QDialog& dlg, const char* pszTarget)
    {
        TypeInto(dlg, IDC_GOTO_LINE_TARGET, pszTarget);
        QTest::keyClick(Edit(dlg, IDC_GOTO_LINE_TARGET), Qt::Key_Return);
    }
};

// A line, or a line and the character before which the caret goes, counted
// as the position pane counts them; what lies past the text is clamped to it.
TEST_F(GoToLineTest, EnterPutsTheCaretOnTheLineAndColumnAskedFor)
{
    struct Case {
        const char* what;
        const char* target;
        CPoint caret;
    };
    const Case cases[] = {
        {"a line", "3", {0, 2}},
        {"a line and a column", "2:3", {2, 1}},
        {"blanks around it", "  2:3 ", {2, 1}},
        {"a UTF-8 character is one column", "1:3", {3, 0}},
        {"a tab is one column", "3:3", {2, 2}},
        {"a column past the line's end", "2:40", {6, 1}},
        {"a line past the last", "99", {0, 3}},
        {"a number too big for any line", "123456789012345678901:2", {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("a\xC3\xA9" "bc\nline 2\n\t\tx\nend");
        Select({1, 0}, {2, 0});
        PressWithDialog("Ctrl+G", [&c](QDialog& dlg) {
            EXPECT_EQ(dlg.windowTitle(), "Go To Line");
            Enter(dlg, c.target);
        });
        EXPECT_EQ(m_view.CaretPos(), c.caret);
        EXPECT_FALSE(m_view.HasSelection());
    }
    EXPECT_EQ(m_nDialogs, int(std::size(cases)));
}

// A bad number keeps the dialog open with the field selected for typing
// over; Esc then leaves the caret where it was.
TEST_F(GoToLineTest, ABadNumberKeepsTheDialogOpenWithTheFieldSelected)
{
    Load(NumberedLines(5).c_str());
    Select({2, 1}, {2, 1});
    PressWithDialog("Ctrl+G", [](QDialog& dlg) {
        EXPECT_TRUE(dlg.findChild<QLabel*>()->text() == QString::fromUtf8("Line (1\u20135):"));
        for (const char* pszBad : {"", "0", "x", "-2", "2:", "2:0", "2:x", "1:2:3", "2 3"}) {
            SCOPED_TRACE(pszBad);
            Enter(dlg, pszBad);
            EXPECT_TRUE(dlg.isVisible());
            QLineEdit* pField = Edit(dlg, IDC_GOTO_LINE_TARGET);
            EXPECT_EQ(pField->selectedText(), pField->text());
        }
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(m_view.CaretPos(), CPoint(2, 1));
}

TEST_F(GoToLineTest, TheLineGoneToIsScrolledIntoView)
{
    Load(NumberedLines(300).c_str());
    PressWithDialog("Ctrl+G", [](QDialog& dlg) { Enter(dlg, "200:4"); });
    EXPECT_EQ(m_view.CaretPos(), CPoint(3, 199));
    EXPECT_LE(m_view.FirstRow(), 199);
    EXPECT_GT(m_view.FirstRow() + m_view.RowsInView(), 199);
}

} // namespace
