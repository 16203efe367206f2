/*
 * Checks what Qt's accessibility interfaces tell a screen reader about the text view and what they
 * let it change. The fixture loads a three-line text holding one two-byte character, while a hook
 * records the text and caret events the view sends. Offsets count characters through the whole
 * text, newlines included, whereas the view's own points count bytes within a line. The last test
 * puts a counting wrapper between the Qt interface and the view and has to take it out again
 * before it ends.
 */
#include "EditTestSupport.h"
#include "platform/CAccessibleText.h"
#include "platform/CWndView.h"
#include "platform/IAccessibleText.h"

#include <QAccessible>
#include <QApplication>

#include <string>
#include <vector>

namespace {

// The text events the view sent, as "insert 4 x" or "remove 3 b".
std::vector<std::string> g_arrEvents;

// The hook gets a plain function, so the notes go into the global list. The event's type tells its
// real class, which makes the static casts valid; other types are dropped.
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
    // The hook is a member and so is in place before SetUp runs: whatever Load announces is
    // recorded too. The list is global and may also hold notes from the test before, so it is
    // cleared last.
    void SetUp() override
    {
        EditFixture::SetUp();
        Load("<a>\n  <b>M\xC3\xBCller</b>\n</a>");
        g_arrEvents.clear();
    }
    // Asks Qt each time instead of keeping the pointer. Qt caches one interface per widget; once
    // that is deleted, an older pointer dangles and the next query makes a new one.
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
    // The first line with its newline is 0 to 3, the second 4 to 19, the last 20 to 23. The ü
    // counts once though it takes two bytes; counting bytes would give 25.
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
    // The first number of a point is a byte column. Offset 15 is 11 characters into its line, but
    // the two-byte ü before it makes that column 12; offset 9 has only ASCII before it and gives
    // column 5.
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
    // Left puts the caret at 18, inside "</b>" before the ">", so the second Backspace removes the
    // b at 17 and undo inserts it there again.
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
    // This removes six characters and inserts eight, a newline among them, yet counts as one step:
    // of the two Ctrl+Z below, one takes back the deletion and the other this.
    pEdit->replaceText(9, 15, QStringLiteral("Meier\nJr"));
    EXPECT_EQ(Text(), "<a>\n  <b>Meier\nJr</b>\n</a>");
    pEdit->deleteText(0, 4);
    EXPECT_EQ(Text(), "  <b>Meier\nJr</b>\n</a>");
    Press("Ctrl+Z Ctrl+Z");
    EXPECT_EQ(Text(), "<a>\n  <b>M\xC3\xBCller</b>\n</a>");
}

namespace {

// The view's answers, with a note of every time the whole text was counted.
class CCountWatch : public IAccessibleText {
public:
    // Keeps only a reference, so the wrapped object must outlive the wrapper. Counts are noted
    // only when asked for through the wrapper; one the view makes inside its own methods goes
    // unseen.
    explicit CCountWatch(IAccessibleText& text) : m_text(text) {}
    int64_t CharacterCount() override
    {
        ++m_nCounts;
        return m_text.CharacterCount();
    }
    int64_t ClampOffset(int64_t nOffset) override { return m_text.ClampOffset(nOffset); }
    int64_t CaretOffset() override { return m_text.CaretOffset(); }
    bool SelectionOffsets(int64_t& nStart, int64_t& nEnd) override { return m_text.SelectionOffsets(nStart, nEnd); }
    void SetSelectionOffsets(int64_t nStart, int64_t nEnd) override { m_text.SetSelectionOffsets(nStart, nEnd); }
    std::string TextBetween(int64_t nStart, int64_t nEnd) override { return m_text.TextBetween(nStart, nEnd); }
    void LineBounds(int64_t nOffset, int64_t& nStart, int64_t& nEnd) override { m_text.LineBounds(nOffset, nStart, nEnd); }
    CRect CharacterRect(int64_t nOffset) override { return m_text.CharacterRect(nOffset); }
    int64_t OffsetAtPoint(CPoint ptClient) override { return m_text.OffsetAtPoint(ptClient); }
    void ScrollToOffset(int64_t nOffset) override { m_text.ScrollToOffset(nOffset); }
    bool IsEditable() override { return m_text.IsEditable(); }
    bool ReplaceText(int64_t nStart, int64_t nEnd, const std::string& strText) override
    {
        return m_text.ReplaceText(nStart, nEnd, strText);
    }

    IAccessibleText& m_text;
    int m_nCounts = 0;
};

} // namespace

// What a reader asks about the caret's surroundings is answered without
// counting the whole text, which takes long in a big file; at the end of
// the text the answers stop there as before.
TEST_F(AccessibleTextTest, QuestionsAboutAPlaceDoNotCountTheWholeText)
{
    CWndView* pWnd = m_view.GetWnd();
    CCountWatch watch(*pWnd->AccessibleText());
    pWnd->SetAccessibleText(&watch);
    // The interface made for the view before now answers from the view.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(m_view.GetWidget())));
    QAccessibleTextInterface* pText = AccText();
    ASSERT_NE(pText, nullptr);

    struct Case {
        int offset;
        QAccessible::TextBoundaryType type;
        bool after;
        const char* text;
        int start;
        int end;
    };
    // Offset 22 is in the last line, so no line follows and the answer is empty, at 24 to 24.
    // Offset 30 lies beyond the text and is pulled back to its end, 24.
    const Case cases[] = {
        {0, QAccessible::LineBoundary, false, "<a>\n", 0, 4},
        {0, QAccessible::LineBoundary, true, "  <b>M\xC3\xBCller</b>\n", 4, 20},
        {10, QAccessible::CharBoundary, false, "\xC3\xBC", 10, 11},
        {11, QAccessible::WordBoundary, false, "M\xC3\xBCller", 9, 15},
        {22, QAccessible::LineBoundary, false, "</a>", 20, 24},
        {22, QAccessible::LineBoundary, true, "", 24, 24},
        {30, QAccessible::CharBoundary, false, "", 24, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        int nStart = -1, nEnd = -1;
        const QString str = c.after ? pText->textAfterOffset(c.offset, c.type, &nStart, &nEnd)
                                    : pText->textAtOffset(c.offset, c.type, &nStart, &nEnd);
        EXPECT_EQ(str.toStdString(), c.text);
        EXPECT_EQ(nStart, c.start);
        EXPECT_EQ(nEnd, c.end);
    }
    EXPECT_EQ(pText->text(20, 100).toStdString(), "</a>");
    EXPECT_EQ(pText->cursorPosition(), 0);
    EXPECT_EQ(watch.m_nCounts, 0);
    // An end of -1 stands for the end of the text and does take a count. Seeing 1 here also proves
    // that the questions pass through the wrapper, without which the 0 above would mean nothing.
    EXPECT_EQ(pText->text(20, -1).toStdString(), "</a>");
    EXPECT_EQ(watch.m_nCounts, 1);
    // The wrapper is a local and dies with this test, while the view belongs to the fixture and
    // lives on, so the view gets its own object back first. The cached Qt interface goes too, so
    // that a later query makes a fresh one.
    pWnd->SetAccessibleText(&watch.m_text);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(m_view.GetWidget())));
}
