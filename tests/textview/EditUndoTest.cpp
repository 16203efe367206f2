/*
 * Checks how edits are grouped for Undo and Redo, and what the two commands show in menus. The
 * edits go in through real keys and clicks, because the grouping depends on what happens between
 * two typed characters, such as a caret move or a click. Each test then walks back with Ctrl+Z and
 * compares the text after every step, or the saved bytes once nothing is left to undo.
 */
#include "EditTestSupport.h"

#include "platform/CWndView.h"
#include "textbuffer/TextBufferDefs.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

class EditUndoTest : public EditFixture {
protected:
    std::string RedoText() { return Update(ID_EDIT_REDO).GetText(); }
};

// One thing the user does: keys pressed, then a click on a text position
// (when given), then characters typed.
struct Act {
    const char* keys;
    const char* typed;
    // A negative column means no click.
    CPoint click = {-1, -1};
};

// Each case edits a loaded text, then undoes one group at a time; after each
// Undo the text is the next of the expected texts. A typed character joins
// the last group only when that group ended with typing just where it goes
// and nothing happened in between.
TEST_F(EditUndoTest, UndoRevertsOneGroupAtATime)
{
    struct Case {
        const char* what;
        const char* text;
        CPoint caret;
        std::vector<Act> acts;
        // The text names what the group began with: typing over a selection first deletes it, so
        // the whole group is shown as Delete Selection.
        const char* undoMenu; // the Undo item's text after the edit
        // This must list every group down to the loaded text, since the test expects nothing to be
        // left to undo after the last entry.
        std::vector<const char*> afterUndos;
    };
    // Typing "ab cd" makes two groups, "ab" and " cd", so the first Undo leaves "ab" and the
    // second the empty text. Return after "\tx" followed by "abc" makes three: the line break, the
    // tab copied from the line above, and the typed text; they are undone in the reverse order.
    const Case cases[] = {
        {"a blank starts a group, other characters join it", "", {0, 0}, {{"", "ab cd"}}, "&Undo Typing\tCtrl+Z",
         {"ab", ""}},
        {"typing after Delete is a group of its own", "abc", {2, 0}, {{"Del", "xy"}}, "&Undo Typing\tCtrl+Z",
         {"ab", "abc"}},
        {"Ctrl+End between two typings", "abc\ndef", {0, 0}, {{"", "ghi"}, {"Ctrl+End", "jkl"}},
         "&Undo Typing\tCtrl+Z", {"ghiabc\ndef", "abc\ndef"}},
        {"a click between two typings", "abc\ndef", {0, 0}, {{"", "ghi"}, {"", "jkl", {3, 1}}},
         "&Undo Typing\tCtrl+Z", {"ghiabc\ndef", "abc\ndef"}},
        {"a click where the typing ended", "abc", {3, 0}, {{"", "gh"}, {"", "ij", {5, 0}}}, "&Undo Typing\tCtrl+Z",
         {"abcgh", "abc"}},
        {"keys that bring the caret back", "", {0, 0}, {{"", "ab"}, {"Left Right", "cd"}}, "&Undo Typing\tCtrl+Z",
         {"ab", ""}},
        {"a paste, then typing elsewhere", "abc", {3, 0}, {{"Ctrl+V", ""}, {"Home", "q"}}, "&Undo Typing\tCtrl+Z",
         {"abcXY", "abc"}},
        {"a paste, then typing after it", "abc", {3, 0}, {{"Ctrl+V", "q"}}, "&Undo Typing\tCtrl+Z",
         {"abcXY", "abc"}},
        {"typing after an undo", "", {0, 0}, {{"", "ab cd"}, {"Ctrl+Z", "ef"}}, "&Undo Typing\tCtrl+Z",
         {"ab", ""}},
        {"typing after a redo", "", {0, 0}, {{"", "ab cd"}, {"Ctrl+Z Ctrl+Y", "ef"}}, "&Undo Typing\tCtrl+Z",
         {"ab cd", "ab", ""}},
        {"Enter and text after an indented line", "\tx", {2, 0}, {{"Return", "abc"}}, "&Undo Typing\tCtrl+Z",
         {"\tx\n\t", "\tx\n", "\tx"}},
        {"Enter without indentation is typing that goes on", "x", {1, 0}, {{"Return", "ab"}},
         "&Undo Typing\tCtrl+Z", {"x"}},
        {"a bookmark set between two typings moves nothing", "", {0, 0}, {{"", "ab"}, {"Ctrl+3", "cd"}},
         "&Undo Typing\tCtrl+Z", {""}},
        {"a jump to a bookmark", "", {0, 0}, {{"Ctrl+3", "ab"}, {"Alt+3 End", "cd"}}, "&Undo Typing\tCtrl+Z",
         {"ab", ""}},
        {"overwriting goes on with the typing before it", "abc", {0, 0}, {{"", "q"}, {"Ins", "xy"}},
         "&Undo Typing\tCtrl+Z", {"abc"}},
        {"typing over a selection goes on as one group", "abcd", {1, 0}, {{"Shift+Right Shift+Right", "xy"}},
         "&Undo Delete Selection\tCtrl+Z", {"abcd"}},
        {"Enter with a selection is one group", "abc\ndef", {1, 0}, {{"Shift+Down Return", ""}},
         "&Undo Delete Selection\tCtrl+Z", {"abc\ndef"}},
        {"Enter starts a group, the blank after it another", "ab", {2, 0}, {{"Return", "x y"}},
         "&Undo Typing\tCtrl+Z", {"ab\nx", "ab"}},
        {"Backspace over a selection is Delete", "abcd", {1, 0}, {{"Shift+Right Shift+Right Backspace", ""}},
         "&Undo Delete\tCtrl+Z", {"abcd"}},
        {"Backspace", "abcd", {3, 0}, {{"Backspace Backspace", ""}}, "&Undo Backspace\tCtrl+Z", {"abd", "abcd"}},
        {"a UTF-8 character is one step", "ab", {1, 0}, {{"", "\xE2\x82\xAC"}}, "&Undo Typing\tCtrl+Z", {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clipboard is filled for each case, as the paste cases count on "XY" being there.
        QApplication::clipboard()->setText(QStringLiteral("XY"));
        Load(c.text);
        Select(c.caret, c.caret);
        for (const Act& act : c.acts) {
            Press(act.keys);
            // The click comes after the keys and before the typing. Its point lies one pixel right
            // and two down from the cell's corner, which keeps it on the position asked for.
            if (act.click.x >= 0)
                QTest::mouseClick(m_view.GetWnd()->viewport(), Qt::LeftButton, {},
                                  QPoint(m_view.PosToPoint(act.click).x + 1, m_view.PosToPoint(act.click).y + 2));
            Type(act.typed);
        }
        // The menu text describes the newest group, so it has to be read before the first Undo.
        EXPECT_EQ(UndoText(), c.undoMenu);
        for (const char* pszAfter : c.afterUndos) {
            Press("Ctrl+Z");
            EXPECT_EQ(Text(), pszAfter);
        }
        EXPECT_FALSE(m_buffer.HasUndo());
        EXPECT_FALSE(Update(ID_EDIT_UNDO).IsEnabled());
        // With no group left the item is disabled and falls back to its plain text, without a
        // description.
        EXPECT_EQ(UndoText(), "&Undo\tCtrl+Z");
    }
}

TEST_F(EditUndoTest, RedoReappliesUntilANewEditDropsIt)
{
    Load("one");
    Select({3, 0}, {3, 0});
    // The blank starts a group and the letters join it, so " two" is undone in one step.
    Type(" two");
    EXPECT_EQ(RedoText(), "&Redo\tCtrl+Y");
    EXPECT_FALSE(Update(ID_EDIT_REDO).IsEnabled());

    // Alt+Backspace is a second key for Undo.
    Press("Alt+Backspace");
    EXPECT_EQ(Text(), "one");
    EXPECT_EQ(m_view.CaretPos(), CPoint(3, 0));
    EXPECT_TRUE(Update(ID_EDIT_REDO).IsEnabled());
    EXPECT_EQ(RedoText(), "&Redo Typing\tCtrl+Y");

    Press("Ctrl+Y");
    EXPECT_EQ(Text(), "one two");
    EXPECT_EQ(m_view.CaretPos(), CPoint(7, 0)); // after the reinserted text
    EXPECT_FALSE(m_view.HasSelection());

    // Undo brings back "one" with the caret at column 3, and Backspace then removes the "e". That
    // edit is new, so " two" can no longer be redone.
    Press("Ctrl+Z Backspace");
    EXPECT_EQ(Text(), "on");
    EXPECT_FALSE(m_buffer.HasRedo());
    EXPECT_EQ(RedoText(), "&Redo\tCtrl+Y");
    // With nothing to redo the key must leave the text alone.
    Press("Ctrl+Y");
    EXPECT_EQ(Text(), "on");
}

TEST_F(EditUndoTest, OnlyMenuItemsGetTheDescribedText)
{
    Load("");
    Type("x");
    for (CCmdUI::Kind nKind : {CCmdUI::TOOL_BUTTON, CCmdUI::COMMAND_CHECK}) {
        const CCmdUI undo = Update(ID_EDIT_UNDO, nKind);
        EXPECT_TRUE(undo.IsEnabled());
        // The handler enables a button or a check but gives it no text; the description with its
        // shortcut is for menu items only.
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
    // Three lines show that the file was taken as LF text: "x\ra", "b\rc" and "y". Had each CR
    // ended a line too, there would be five.
    ASSERT_TRUE(m_buffer.LoadText(strPath.toLocal8Bit().constData(), LINEEND_DETECT));
    ASSERT_EQ(m_buffer.LineCount(), 3);

    // The first keys delete everything. The second go behind the CR of "b\rc" and remove it and
    // the "b". The third select from behind "x" to behind "b", so a CR and a line break go
    // together, leaving "x\rc" as the first line.
    const char* const keys[] = {"Ctrl+A Del", "Down Right Right Backspace Backspace", "Right Shift+Down Del"};
    for (const char* pszKeys : keys) {
        SCOPED_TRACE(pszKeys);
        Press("Ctrl+Home");
        Press(pszKeys);
        std::string strEdited;
        // SavedText is compared, not the joined lines, because the test is about the bytes a save
        // would give.
        m_buffer.SavedText(strEdited);
        EXPECT_NE(strEdited, strBytes);
        // The key sequences may make different numbers of groups, so this undoes until none is
        // left.
        while (m_buffer.HasUndo())
            Press("Ctrl+Z");
        std::string strText;
        m_buffer.SavedText(strText);
        EXPECT_EQ(strText, strBytes);
        EXPECT_EQ(m_buffer.LineCount(), 3);
    }
}

} // namespace
