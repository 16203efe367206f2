/*
 * Checks what keys, typed characters and input method text do to the buffer, the caret, the
 * selection and the undo list. The cases are tables: a text is loaded, a selection is made, input
 * is sent, and the text and caret that result are compared. Positions are (byte offset, line), so
 * a character of several UTF-8 bytes moves the caret by more than one. Command states are read
 * through Update, to check that menu items and status panes agree with the view.
 */
#include "EditTestSupport.h"

#include "platform/CWndView.h"
#include "textbuffer/TextBufferDefs.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWindow>

namespace {

using TypingTest = EditFixture;

TEST_F(TypingTest, TypedCharactersInsertOrOverwrite)
{
    // A row holds its name, the text, the anchor, the caret, the overwrite mode, the keys to
    // press, the characters to type, and the expected text and caret. Anchor and caret are equal
    // where nothing is selected. Overwriting "b" by a four-byte character removes one byte and
    // adds four, so the caret goes from 1 to 5.
    const EditCase cases[] = {
        {"insert inside a line", "abc", {1, 0}, {1, 0}, false, "", "xy", "axybc", {3, 0}},
        {"overwrite inside a line", "abc", {2, 0}, {2, 0}, true, "", "x", "abx", {3, 0}},
        {"overwrite at a line end appends", "abc\nd", {3, 0}, {3, 0}, true, "", "xy", "abcxy\nd", {5, 0}},
        {"a selection is replaced, also in overwrite mode", "abc", {0, 0}, {2, 0}, true, "", "x", "xc", {1, 0}},
        {"a selection over a line break", "ab\ncd", {1, 1}, {1, 0}, false, "", "x", "axd", {2, 0}},
        {"a non-ASCII character goes in as its bytes", "abc", {1, 0}, {1, 0}, false, "", "\xC3\xA9",
         "a\xC3\xA9" "bc", {3, 0}},
        {"a character outside the BMP goes in as its four bytes", "abc", {1, 0}, {1, 0}, false, "",
         "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "bc", {5, 0}},
        {"overwrite by a character outside the BMP", "abc", {1, 0}, {1, 0}, true, "", "\xF0\x9F\x98\x80",
         "a\xF0\x9F\x98\x80" "c", {5, 0}},
        {"overwrite takes a UTF-8 character whole", "a\xE2\x82\xAC" "b", {1, 0}, {1, 0}, true, "", "x", "axb", {2, 0}},
        {"Enter splits the line", "abc", {1, 0}, {1, 0}, false, "Return", "", "a\nbc", {0, 1}},
        {"Enter replaces a selection", "abc\ndef", {1, 0}, {2, 1}, false, "Enter", "", "a\nf", {0, 1}},
        {"Enter in overwrite mode moves to the next line", "abc\ndef", {1, 0}, {1, 0}, true, "Return", "",
         "abc\ndef", {0, 1}},
        {"Enter in overwrite mode on the last line breaks it", "abc\ndef", {1, 1}, {1, 1}, true, "Return", "",
         "abc\nd\nef", {0, 2}},
        {"Shift+Enter is Enter", "ab", {1, 0}, {1, 0}, false, "Shift+Return", "", "a\nb", {0, 1}},
        {"keys that are not characters type nothing", "ab", {1, 0}, {1, 0}, false,
         "Esc Alt+X Ctrl+Return", "", "ab", {1, 0}},
    };
    for (const EditCase& c : cases)
        Check(c);
}

TEST_F(TypingTest, DeleteAndBackspaceTakeACharacterOrALineBreak)
{
    struct Case {
        const char* what;
        const char* text;
        CPoint anchor;
        CPoint caret;
        const char* keys;
        const char* expected;
        CPoint caretAfter;
    };
    // Offsets are bytes here too: Backspace from offset 3 after "a\xC3\xA9" removes two bytes and
    // stops at 1. In "Delete removes a selection" the anchor lies after the caret, so the removal
    // must work for a selection made backwards.
    const Case cases[] = {
        {"Delete inside a line", "abc", {1, 0}, {1, 0}, "Del", "ac", {1, 0}},
        {"Delete at a line end joins the next line", "ab\ncd", {2, 0}, {2, 0}, "Del", "abcd", {2, 0}},
        {"Delete at the end of the text", "ab\ncd", {2, 1}, {2, 1}, "Del", "ab\ncd", {2, 1}},
        {"Delete takes a UTF-8 character whole", "a\xF0\x9F\x98\x80" "b", {1, 0}, {1, 0}, "Del", "ab", {1, 0}},
        {"Delete removes a selection", "abc\ndef", {2, 1}, {1, 0}, "Del", "af", {1, 0}},
        {"Backspace inside a line", "abc", {2, 0}, {2, 0}, "Backspace", "ac", {1, 0}},
        {"Backspace at a line start joins the line above", "ab\ncd\nef", {0, 2}, {0, 2}, "Backspace", "ab\ncdef",
         {2, 1}},
        {"Backspace at the start of the text", "ab", {0, 0}, {0, 0}, "Backspace", "ab", {0, 0}},
        {"Backspace takes a UTF-8 character whole", "a\xC3\xA9", {3, 0}, {3, 0}, "Backspace", "a", {1, 0}},
        {"Backspace removes a selection", "abcd", {1, 0}, {3, 0}, "Backspace", "ad", {1, 0}},
    };
    // The selection must be gone after each key, also where the key had nothing to remove.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        Select(c.anchor, c.caret);
        Press(c.keys);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(m_view.CaretPos(), c.caretAfter);
        EXPECT_FALSE(m_view.HasSelection());
    }
}

// Ctrl+Backspace and Ctrl+Delete remove what Ctrl+Left and Ctrl+Right
// would pass over, each one undo step; at a line's ends, or with a
// selection, they act as Backspace and Delete.
TEST_F(TypingTest, CtrlBackspaceAndCtrlDeleteRemoveAWord)
{
    // The stops are those of word movement. Going back takes the blanks after a word together with
    // the word, so "one two   " shrinks from offset 10 to 4; going forward takes the word and the
    // blanks after it. In the umlaut row the five bytes before the caret go, which are four
    // characters.
    const EditCase cases[] = {
        {"back over a word", "<name attr>", {10, 0}, {10, 0}, false, "Ctrl+Backspace", "", "<name >", {6, 0}},
        {"back over blanks and a word", "one two   ", {10, 0}, {10, 0}, false, "Ctrl+Backspace", "", "one ", {4, 0}},
        {"back over punctuation only", "ab=\"", {4, 0}, {4, 0}, false, "Ctrl+Backspace", "", "ab", {2, 0}},
        {"back inside a word", "J\xC3\xBCrgen", {5, 0}, {5, 0}, false, "Ctrl+Backspace", "", "en", {0, 0}},
        {"back at a line start joins", "ab\ncd", {0, 1}, {0, 1}, false, "Ctrl+Backspace", "", "abcd", {2, 0}},
        {"back at the text start does nothing", "ab", {0, 0}, {0, 0}, false, "Ctrl+Backspace", "", "ab", {0, 0}},
        {"forward to the next word", "one two", {0, 0}, {0, 0}, false, "Ctrl+Del", "", "two", {0, 0}},
        {"forward over M\xC3\xBCller whole", "M\xC3\xBCller x", {0, 0}, {0, 0}, false, "Ctrl+Del", "", "x",
         {0, 0}},
        {"forward over punctuation", "</a> b", {0, 0}, {0, 0}, false, "Ctrl+Del", "", "a> b", {0, 0}},
        {"forward at a line end joins", "ab\ncd", {2, 0}, {2, 0}, false, "Ctrl+Del", "", "abcd", {2, 0}},
        {"a selection goes whole", "one two", {1, 0}, {5, 0}, false, "Ctrl+Del", "", "owo", {1, 0}},
        {"a selection goes whole backwards too", "one two", {1, 0}, {5, 0}, false, "Ctrl+Backspace", "", "owo",
         {1, 0}},
    };
    for (const EditCase& c : cases) {
        Check(c);
        // Rows that change nothing leave no undo step to test. For the others a single Ctrl+Z has
        // to restore the text and empty the undo list, which shows that the removal was one step.
        // Wrapping one side in std::string makes this compare the characters and not the pointers.
        if (std::string(c.text) != c.expected) {
            EXPECT_TRUE(m_buffer.HasUndo());
            Press("Ctrl+Z");
            EXPECT_EQ(Text(), c.text);
            EXPECT_FALSE(m_buffer.HasUndo());
        }
    }
}

TEST_F(TypingTest, InsertTogglesOverwriteAndItsPane)
{
    Load("abc");
    // The status pane shows overwrite mode by being enabled, the menu command by its check mark,
    // so both are read before and after the toggle.
    EXPECT_FALSE(Update(ID_INDICATOR_OVR, CCmdUI::STATUS_PANE).IsEnabled());
    EXPECT_EQ(Update(ID_EDIT_SWITCH_OVRMODE).GetCheck(), 0);
    Press("Ins");
    EXPECT_TRUE(m_view.IsOverwrite());
    EXPECT_TRUE(Update(ID_INDICATOR_OVR, CCmdUI::STATUS_PANE).IsEnabled());
    EXPECT_EQ(Update(ID_EDIT_SWITCH_OVRMODE).GetCheck(), 1);
    Press("Ins");
    EXPECT_FALSE(m_view.IsOverwrite());

    // A new text starts in insert mode.
    Press("Ins");
    Load("abc");
    EXPECT_FALSE(m_view.IsOverwrite());
}

TEST_F(TypingTest, AReadOnlyTextRefusesEveryChange)
{
    // "Shift+Right" selects a character first, so the keys after it try to remove or replace a
    // selection. "Ins X" tries to overwrite.
    const char* const keys[] = {"X", "Return", "Del", "Backspace", "Shift+Right Del", "Shift+Right Backspace",
                                "Shift+Right X", "Ins X"};
    for (const char* pszKeys : keys) {
        SCOPED_TRACE(pszKeys);
        Load("abc\ndef");
        // Set again in each round, after the text has been loaded.
        m_buffer.SetReadOnlyFlag(true);
        Select({1, 0}, {1, 0});
        Press(pszKeys);
        EXPECT_EQ(Text(), "abc\ndef");
        EXPECT_FALSE(m_buffer.HasUndo());
    }
    // These checks rely on the last round, which leaves the buffer read-only.
    EXPECT_FALSE(Update(ID_EDIT_DELETE).IsEnabled());
    EXPECT_FALSE(m_view.CanEdit());
    EXPECT_TRUE(Update(ID_INDICATOR_READ, CCmdUI::STATUS_PANE).IsEnabled());

    // Enter in overwrite mode still moves the caret.
    Load("abc\ndef");
    m_buffer.SetReadOnlyFlag(true);
    // Insert switches to overwrite mode, where Enter on a line with another below it only moves
    // the caret, so a read-only text has no reason to refuse it.
    Press("Ins Return");
    EXPECT_EQ(m_view.CaretPos(), CPoint(0, 1));
    EXPECT_EQ(Text(), "abc\ndef");

    m_buffer.SetReadOnlyFlag(false);
    EXPECT_TRUE(Update(ID_EDIT_DELETE).IsEnabled());
    EXPECT_FALSE(Update(ID_INDICATOR_READ, CCmdUI::STATUS_PANE).IsEnabled());
}

TEST_F(TypingTest, CharactersTypedWhileAMouseButtonIsDownAreIgnored)
{
    Load("abc");
    QWindow* pWindow = m_view.GetWidget()->window()->windowHandle();
    ASSERT_NE(pWindow, nullptr);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // The press goes to the window, so the point is mapped from viewport to window
        // coordinates. It lies in the first row, to the right of "abc", which maps to the end of
        // the line; the last "x" is therefore expected after the "c".
        const QPoint pt = m_view.GetWnd()->viewport()->mapTo(m_view.GetWidget()->window(), QPoint(200, 5));
        QTest::mousePress(pWindow, button, {}, pt);
        Type("x");
        EXPECT_EQ(Text(), "abc");
        QTest::mouseRelease(pWindow, button, {}, pt);
    }
    Type("x");
    EXPECT_EQ(Text(), "abcx");
}

TEST_F(TypingTest, TextAnInputMethodFinishesIsTyped)
{
    Load("ab");
    Select({1, 0}, {1, 0});
    // Carries only text still being composed and no commit string, so the buffer must not change.
    QInputMethodEvent composing(QStringLiteral("\u00B4"), {});
    QApplication::sendEvent(m_view.GetWidget(), &composing);
    EXPECT_EQ(Text(), "ab");
    QInputMethodEvent finished;
    // Two characters of two and three bytes, so the caret moves from 1 to 6.
    finished.setCommitString(QString::fromUtf8("\xC3\xA9\xE6\x97\xA5"));
    QApplication::sendEvent(m_view.GetWidget(), &finished);
    EXPECT_EQ(Text(), "a\xC3\xA9\xE6\x97\xA5" "b");
    EXPECT_EQ(m_view.CaretPos(), CPoint(6, 0));
    // The input method places its window at the caret.
    const QRect rcCaret = m_view.GetWidget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret's position is relative to the viewport, while the query answers in the coordinates
    // of the widget around it, hence the mapping to the parent.
    EXPECT_EQ(rcCaret.topLeft(), m_view.GetWnd()->viewport()->mapToParent(QPoint(
                                     m_view.GetWnd()->Caret().Pos().x, m_view.GetWnd()->Caret().Pos().y)));
    EXPECT_GT(rcCaret.height(), 0);
}

TEST_F(TypingTest, ReplacingTheSelectionSelectsTheNewText)
{
    struct Case {
        const char* what;
        CPoint anchor;
        CPoint caret;
        const char* with;
        bool replaced;
        const char* expected;
        CPoint low;
        CPoint high;
    };
    // Replacing offsets 1 to 4 by "XY" selects 1 to 3. The caret ends at the high end even in the
    // first row, where it started at the low one. With nothing selected the call returns false and
    // inserts nothing.
    const Case cases[] = {
        {"within a line", {4, 0}, {1, 0}, "XY", true, "aXYe\nfgh", {1, 0}, {3, 0}},
        {"over a line break, by lines", {1, 0}, {1, 1}, "1\r\n2", true, "a1\n2gh", {1, 0}, {1, 1}},
        {"nothing selected", {2, 0}, {2, 0}, "XY", false, "abcde\nfgh", {2, 0}, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("abcde\nfgh");
        Select(c.anchor, c.caret);
        EXPECT_EQ(m_view.ReplaceSelectedText(c.with), c.replaced);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(Low(), c.low);
        EXPECT_EQ(High(), c.high);
        EXPECT_EQ(m_view.CaretPos(), c.high);
    }
    // The removal and the insertion are two undo steps of their own.
    Load("abc");
    Select({0, 0}, {3, 0});
    m_view.ReplaceSelectedText("x");
    // Undoes the insertion only, so the text is empty and the removal is the next step on offer.
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Update(ID_EDIT_UNDO).GetText(), "&Undo Delete Selection\tCtrl+Z");
}

} // namespace
