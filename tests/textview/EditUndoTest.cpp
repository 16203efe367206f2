/*
 * Key presses and typed characters go through the view into the buffer, and the tests check how
 * the buffer's history groups those edits. The text, the caret and the Undo and Redo menu items
 * are then read back. Group boundaries are seen from outside: one Ctrl+Z takes back one group, so
 * the text after it shows which edits belonged together. The last test loads its bytes from a file
 * and compares saved bytes, because its text holds carriage returns that must survive editing.
 */
#include "EditTestSupport.h"

#include "textbuffer/TextBufferDefs.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

class EditUndoTest : public EditFixture {
protected:
    std::string RedoText() { return Update(ID_EDIT_REDO).GetText(); }
};

// Each case edits a loaded text, then undoes one group at a time; after each
// Undo the text is the next of the expected texts.
TEST_F(EditUndoTest, UndoRevertsOneGroupAtATime)
{
    struct Case {
        const char* what;
        const char* text;
        CPoint anchor;
        CPoint caret;
        const char* keys;
        const char* typed;
        const char* undoMenu; // the Undo item's text after the edit
        std::vector<const char*> afterUndos;
    };
    // Typing "ab cd" makes two groups, "ab" and " cd", because the blank opens the second one. The
    // first Undo therefore leaves "ab" and the second an empty text. In the Del case, "xy" joins
    // the deletion before it, so a single Undo brings back "abc" and the menu still says Delete.
    const Case cases[] = {
        {"a blank starts a group, other characters join it", "", {0, 0}, {0, 0}, "", "ab cd",
         "&Undo Typing\tCtrl+Z", {"ab", ""}},
        {"characters join the last group, whatever it was", "abc", {0, 0}, {2, 0}, "Del", "xy",
         "&Undo Delete\tCtrl+Z", {"abc"}},
        {"Enter with a selection is one group", "abc\ndef", {1, 0}, {1, 1}, "Return", "",
         "&Undo Delete Selection\tCtrl+Z", {"abc\ndef"}},
        {"Enter starts a group, the blank after it another", "ab", {2, 0}, {2, 0}, "Return", "x y",
         "&Undo Typing\tCtrl+Z", {"ab\nx", "ab"}},
        {"Backspace over a selection is Delete", "abcd", {1, 0}, {3, 0}, "Backspace", "",
         "&Undo Delete\tCtrl+Z", {"abcd"}},
        {"Backspace", "abcd", {3, 0}, {3, 0}, "Backspace Backspace", "", "&Undo Backspace\tCtrl+Z",
         {"abd", "abcd"}},
        {"a UTF-8 character is one step", "ab", {1, 0}, {1, 0}, "", "\xE2\x82\xAC", "&Undo Typing\tCtrl+Z",
         {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        Select(c.anchor, c.caret);
        Press(c.keys);
        Type(c.typed);
        // The label has to be read before the first Undo, since it describes the newest group.
        EXPECT_EQ(UndoText(), c.undoMenu);
        for (const char* pszAfter : c.afterUndos) {
            Press("Ctrl+Z");
            EXPECT_EQ(Text(), pszAfter);
        }
        // Each list in afterUndos has to name every group of its case. A group too many would
        // still be waiting here, and the plain "&Undo" label below would not appear.
        EXPECT_FALSE(m_buffer.HasUndo());
        EXPECT_FALSE(Update(ID_EDIT_UNDO).IsEnabled());
        EXPECT_EQ(UndoText(), "&Undo\tCtrl+Z");
    }
}

TEST_F(EditUndoTest, OverwriteStepsAreUndoneWithTheGroupBeforeThem)
{
    Load("abc");
    Select({0, 0}, {0, 0});
    // The insertion gives "qabc". Ins then switches to overwriting, so "x" at column 3 replaces
    // the "c" and the caret ends at 4. Both steps form one group, although the caret was moved
    // between them.
    Type("q");
    Press("Ins");
    Select({3, 0}, {3, 0});
    Type("x");
    EXPECT_EQ(Text(), "qabx");
    EXPECT_EQ(m_view.CaretPos(), CPoint(4, 0));
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(m_buffer.HasUndo());
}

TEST_F(EditUndoTest, RedoReappliesUntilANewEditDropsIt)
{
    Load("one");
    Select({3, 0}, {3, 0});
    // The leading blank opens a group and "two" joins it, so one Undo takes back all four
    // characters.
    Type(" two");
    EXPECT_EQ(RedoText(), "&Redo\tCtrl+Y");
    EXPECT_FALSE(Update(ID_EDIT_REDO).IsEnabled());

    Press("Alt+Backspace");
    EXPECT_EQ(Text(), "one");
    EXPECT_EQ(m_view.CaretPos(), CPoint(3, 0));
    EXPECT_TRUE(Update(ID_EDIT_REDO).IsEnabled());
    EXPECT_EQ(RedoText(), "&Redo Typing\tCtrl+Y");

    Press("Ctrl+Y");
    EXPECT_EQ(Text(), "one two");
    EXPECT_EQ(m_view.CaretPos(), CPoint(7, 0)); // after the reinserted text
    EXPECT_FALSE(m_view.HasSelection());

    // Undo returns to "one" with the caret at 3, and Backspace then removes the "e". That new edit
    // empties the redo history, so the Ctrl+Y further down leaves "on" as it is.
    Press("Ctrl+Z Backspace");
    EXPECT_EQ(Text(), "on");
    EXPECT_FALSE(m_buffer.HasRedo());
    EXPECT_EQ(RedoText(), "&Redo\tCtrl+Y");
    Press("Ctrl+Y");
    EXPECT_EQ(Text(), "on");
}

TEST_F(EditUndoTest, OnlyMenuItemsGetTheDescribedText)
{
    Load("");
    Type("x");
    // Other kinds of command item still get their enabled state but no text, so the description
    // stays confined to the menu.
    for (CCmdUI::Kind nKind : {CCmdUI::TOOL_BUTTON, CCmdUI::COMMAND_CHECK}) {
        const CCmdUI undo = Update(ID_EDIT_UNDO, nKind);
        EXPECT_TRUE(undo.IsEnabled());
        EXPECT_FALSE(undo.HasText());
        EXPECT_FALSE(Update(ID_EDIT_REDO, nKind).IsEnabled());
    }
}

// A CR inside a line of an LF file is one character of that line; deleting
// and undoing gives back the same bytes.
TEST_F(EditUndoTest, UndoGivesBackACarriageReturnInsideALine)
{
    QTemporaryDir dir;
    const std::string strBytes = "x\ra\nb\rc\ny";
    const QString strPath = dir.filePath(QStringLiteral("cr.xml"));
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(strBytes.data(), qint64(strBytes.size()));
    file.close();
    Load("");
    ASSERT_TRUE(m_buffer.LoadText(strPath.toLocal8Bit().constData(), LINEEND_DETECT));
    ASSERT_EQ(m_buffer.LineCount(), 3);

    const char* const keys[] = {"Ctrl+A Del", "Down Right Right Backspace Backspace", "Right Shift+Down Del"};
    for (const char* pszKeys : keys) {
        SCOPED_TRACE(pszKeys);
        Press("Ctrl+Home");
        Press(pszKeys);
        std::string strEdited;
        m_buffer.SavedText(strEdited);
        // Without this check, a key sequence that changed nothing would pass the comparison after
        // the undo loop.
        EXPECT_NE(strEdited, strBytes);
        while (m_buffer.HasUndo())
            Press("Ctrl+Z");
        std::string strText;
        m_buffer.SavedText(strText);
        EXPECT_EQ(strText, strBytes);
        EXPECT_EQ(m_buffer.LineCount(), 3);
    }
}

} // namespace
