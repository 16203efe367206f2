#include "EditTestSupport.h"
#include "platform/CAccessibleText.h"
#include "platform/CWndView.h"

#include <QAccessible>
#include <QApplication>

#include <string>
#include <vector>

namespace {

// The text events the view sent, as "insert 4 x" or "remove 3 b".
std::vector<std::string> g_arrEvents;

void RecordEvent(QAccessibleEvent& event)
{
    QAccessibleEvent* pEvent = &event;
    if (pEvent->type() == QAccessible::TextInserted) {
        auto* p = static_cast<QAccessibleTextInsertEvent*>(pEvent);
        g_arrEvents.push_back("insert " + std::to_string(p->changePosition()) + " " + p->textInserted().toStdString());
    } else if (pEvent->type() == QAccessible::TextRemoved) {
        auto* p = static_cast<QAccessibleTextRemoveEvent*>(pEvent);
        g_arrEvents.push_back("remove " + std::to_string(p->changePosition()) + " " + p->textRemoved().toStdString());
    } else if (pEvent->type() == QAccessible::TextCaretMoved) {
        auto* p = static_cast<QAccessibleTextCursorEvent*>(pEvent);
        g_arrEvents.push_back("caret " + std::to_string(p->cursorPosition()));
    }
}

class AccessibleTextTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        Load("<a>\n  <b>M\xC3\xBCller</b>\n</a>");
        g_arrEvents.clear();
    }
    QAccessibleTextInterface* AccText()
    {
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(m_view.GetWidget());
        return pAccessible ? pAccessible->textInterface() : nullptr;
    }

    CAccessibleEventHookScope m_events {RecordEvent};
};

} // namespace

TEST_F(AccessibleTextTest, ReadsTheTextByLineAndCharacter)
{
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(m_view.GetWidget());
    ASSERT_NE(pAccessible, nullptr);
    EXPECT_EQ(pAccessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(pAccessible->state().multiLine);
    EXPECT_TRUE(pAccessible->state().editable);
    ASSERT_NE(pAccessible->editableTextInterface(), nullptr);
    QAccessibleTextInterface* pText = AccText();
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->characterCount(), 24); // "<a>\n  <b>Müller</b>\n</a>"

    struct Case {
        int offset;
        QAccessible::TextBoundaryType type;
        const char* text;
        int start;
        int end;
    };
    const Case cases[] = {
        {0, QAccessible::LineBoundary, "<a>\n", 0, 4},
        {9, QAccessible::LineBoundary, "  <b>M\xC3\xBCller</b>\n", 4, 20},
        {20, QAccessible::LineBoundary, "</a>", 20, 24},
        {10, QAccessible::CharBoundary, "\xC3\xBC", 10, 11},
        {11, QAccessible::WordBoundary, "M\xC3\xBCller", 9, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        int nStart = -1, nEnd = -1;
        EXPECT_EQ(pText->textAtOffset(c.offset, c.type, &nStart, &nEnd).toStdString(), c.text);
        EXPECT_EQ(nStart, c.start);
        EXPECT_EQ(nEnd, c.end);
    }
    int nStart = -1, nEnd = -1;
    EXPECT_EQ(pText->textAfterOffset(0, QAccessible::LineBoundary, &nStart, &nEnd).toStdString(),
              "  <b>M\xC3\xBCller</b>\n");
    EXPECT_EQ(pText->textBeforeOffset(9, QAccessible::LineBoundary, &nStart, &nEnd).toStdString(), "<a>\n");
    EXPECT_EQ(pText->text(4, 9).toStdString(), "  <b>");
}

TEST_F(AccessibleTextTest, CaretAndSelectionAreOffsetsOfTheWholeText)
{
    QAccessibleTextInterface* pText = AccText();
    ASSERT_NE(pText, nullptr);
    Press("Down End");
    EXPECT_EQ(pText->cursorPosition(), 19);
    ASSERT_FALSE(g_arrEvents.empty());
    EXPECT_EQ(g_arrEvents.back(), "caret 19");
    Press("Shift+Home"); // to the first non-blank
    int nStart = -1, nEnd = -1;
    ASSERT_EQ(pText->selectionCount(), 1);
    pText->selection(0, &nStart, &nEnd);
    EXPECT_EQ(nStart, 6);
    EXPECT_EQ(nEnd, 19);

    pText->setSelection(0, 9, 15);
    EXPECT_EQ(High(), CPoint(12, 1));
    EXPECT_EQ(Low(), CPoint(5, 1));
    pText->setCursorPosition(24);
    EXPECT_EQ(m_view.CaretPos(), CPoint(4, 2));
    EXPECT_EQ(pText->selectionCount(), 0);
}

TEST_F(AccessibleTextTest, EditsAreAnnouncedWithTheirOffsetsAndText)
{
    Press("Down End");
    g_arrEvents.clear();
    Type("x");
    Press("Backspace Left Backspace");
    Press("Ctrl+Z");
    std::vector<std::string> arrTexts;
    for (const std::string& str : g_arrEvents)
        if (str.rfind("caret", 0) != 0)
            arrTexts.push_back(str);
    const std::vector<std::string> expected = {"insert 19 x", "remove 19 x", "remove 17 b", "insert 17 b"};
    EXPECT_EQ(arrTexts, expected);
    EXPECT_EQ(AccText()->characterCount(), 24);
}

TEST_F(AccessibleTextTest, ToolsEditAsOneUndoStep)
{
    QAccessibleEditableTextInterface* pEdit =
        QAccessible::queryAccessibleInterface(m_view.GetWidget())->editableTextInterface();
    ASSERT_NE(pEdit, nullptr);
    pEdit->replaceText(9, 15, QStringLiteral("Meier\nJr"));
    EXPECT_EQ(Text(), "<a>\n  <b>Meier\nJr</b>\n</a>");
    pEdit->deleteText(0, 4);
    EXPECT_EQ(Text(), "  <b>Meier\nJr</b>\n</a>");
    Press("Ctrl+Z Ctrl+Z");
    EXPECT_EQ(Text(), "<a>\n  <b>M\xC3\xBCller</b>\n</a>");
}
