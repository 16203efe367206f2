/*
 * Drives Paste and Cut through keys and direct commands, and checks the text, the caret, the
 * clipboard and the Undo menu afterwards. The clipboard belongs to the whole application and
 * outlives a test, so each test fills it, by hand or with a Cut, before it pastes. Keys stop at a
 * disabled command while OnCmdMsg reaches the handler regardless, and some tests use both to tell
 * the two apart.
 */
#include "EditTestSupport.h"

#include "textbuffer/TextBufferDefs.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

class PasteCutTest : public EditFixture {
protected:
    void SetClipboard(const QString& strText) { QApplication::clipboard()->setText(strText); }
    QString Clipboard() { return QApplication::clipboard()->text(); }
};

TEST_F(PasteCutTest, PasteInsertsTheClipboardTextAsOneUndoGroup)
{
    struct Case {
        const char* what;
        const char* text;
        CPoint anchor;
        CPoint caret;
        // A QString built with an explicit length can hold a NUL; without the length it would end
        // before the NUL and the case would test nothing.
        QString clipboard;
        const char* keys;
        // The literal with the Euro sign is split before "b", because b is a hex digit and would
        // be read as part of the escape.
        const char* expected;
        int lines;
        // x counts bytes: after "a", a two-byte and a three-byte character the caret is at 1 + 2 +
        // 3 = 6.
        CPoint caretAfter;
        // Over a selection the menu names the deletion, not the paste, yet one Undo takes back
        // both.
        const char* undoMenu;
    };
    const Case cases[] = {
        {"inside a line", "abc", {1, 0}, {1, 0}, "xy", "Ctrl+V", "axybc", 1, {3, 0}, "&Undo Paste\tCtrl+Z"},
        {"lone LFs split lines", "abc", {1, 0}, {1, 0}, "1\n2\n", "Shift+Ins", "a1\n2\nbc", 3, {0, 2},
         "&Undo Paste\tCtrl+Z"},
        {"CR LF and CR split lines", "ab", {2, 0}, {2, 0}, "1\r\n2\r3", "Ctrl+V", "ab1\n2\n3", 3, {1, 2},
         "&Undo Paste\tCtrl+Z"},
        {"over a selection", "abc\ndef", {1, 0}, {2, 1}, "X", "Ctrl+V", "aXf", 1, {2, 0},
         "&Undo Delete Selection\tCtrl+Z"},
        {"UTF-8 goes in as its bytes", "ab", {1, 0}, {1, 0}, QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), "Ctrl+V",
         "a\xC3\xA9\xE2\x82\xAC" "b", 1, {6, 0}, "&Undo Paste\tCtrl+Z"},
        {"text stops at a NUL byte", "ab", {1, 0}, {1, 0}, QString::fromLatin1("x\0y", 3), "Ctrl+V", "axb", 1,
         {2, 0}, "&Undo Paste\tCtrl+Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        Select(c.anchor, c.caret);
        SetClipboard(c.clipboard);
        Press(c.keys);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(m_buffer.LineCount(), c.lines);
        EXPECT_EQ(m_view.CaretPos(), c.caretAfter);
        EXPECT_FALSE(m_view.HasSelection());
        EXPECT_EQ(UndoText(), c.undoMenu);
        Press("Ctrl+Z");
        EXPECT_EQ(Text(), c.text);
        // Nothing is left to undo after a single Ctrl+Z, which shows that the paste was one group.
        EXPECT_FALSE(m_buffer.HasUndo());
    }
}

TEST_F(PasteCutTest, PastedLinesTakeTheFilesLineEndsWhenSaved)
{
    Load("ab", LINEEND_LF);
    Select({1, 0}, {1, 0});
    SetClipboard("1\n2");
    Press("Ctrl+V");
    // SavedText gives the line ends of the file, while Text() joins lines with LF whatever their
    // style.
    std::string strSaved;
    m_buffer.SavedText(strSaved);
    EXPECT_EQ(strSaved, "a1\n2b");
}

TEST_F(PasteCutTest, PasteFollowsTheClipboardAndTheBuffer)
{
    Load("abc");
    Select({0, 0}, {2, 0});
    SetClipboard("x");
    EXPECT_TRUE(Update(ID_EDIT_PASTE).IsEnabled());
    EXPECT_TRUE(Update(ID_EDIT_PASTE, CCmdUI::TOOL_BUTTON).IsEnabled());

    // No text on the clipboard: Paste is disabled, yet still takes the selection.
    auto* pImage = new QMimeData;
    pImage->setData("image/png", QByteArray("\x89PNG", 4));
    QApplication::clipboard()->setMimeData(pImage);
    EXPECT_FALSE(Update(ID_EDIT_PASTE).IsEnabled());
    Press("Ctrl+V");
    EXPECT_EQ(Text(), "abc");
    m_view.OnCmdMsg(ID_EDIT_PASTE, CN_COMMAND, nullptr);
    EXPECT_EQ(Text(), "c");
    EXPECT_EQ(UndoText(), "&Undo Delete Selection\tCtrl+Z");

    SetClipboard("x");
    // The clipboard holds text again, so only the read-only flag can disable Paste now. The
    // handler must check the flag as well, since the direct command below gets past the disabled
    // state.
    m_buffer.SetReadOnlyFlag(true);
    EXPECT_FALSE(Update(ID_EDIT_PASTE).IsEnabled());
    m_view.OnCmdMsg(ID_EDIT_PASTE, CN_COMMAND, nullptr);
    EXPECT_EQ(Text(), "c");
}

TEST_F(PasteCutTest, CutMovesTheSelectionToTheClipboardWithLfBetweenLines)
{
    struct Case { const char* what; int style; CPoint anchor; CPoint caret; const char* keys; const char* clip;
                  const char* left; CPoint caretAfter; };
    const Case cases[] = {
        {"within a line", LINEEND_CRLF, {1, 0}, {4, 0}, "Ctrl+X", "ine", "l 0\nline 1\nline 2", {1, 0}},
        {"over lines of an LF CR file, backwards", LINEEND_LFCR, {2, 2}, {4, 0}, "Shift+Del", " 0\nline 1\nli",
         "linene 2", {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(NumberedLines(3).c_str(), c.style);
        Select(c.anchor, c.caret);
        EXPECT_TRUE(Update(ID_EDIT_CUT).IsEnabled());
        Press(c.keys);
        EXPECT_EQ(Clipboard(), c.clip);
        EXPECT_EQ(Text(), c.left);
        EXPECT_EQ(m_view.CaretPos(), c.caretAfter);
        EXPECT_FALSE(m_view.HasSelection());
        EXPECT_EQ(UndoText(), "&Undo Cut\tCtrl+Z");
        // The cut left no selection, so there is nothing more to cut.
        EXPECT_FALSE(Update(ID_EDIT_CUT).IsEnabled());
        Press("Ctrl+Z");
        EXPECT_EQ(Text(), NumberedLines(3));
    }
}

TEST_F(PasteCutTest, CutDoesNothingOnAReadOnlyText)
{
    Load("abc");
    Select({0, 0}, {2, 0});
    m_buffer.SetReadOnlyFlag(true);
    // A marker: had Cut copied before it was refused, the clipboard would hold "ab".
    SetClipboard("kept");
    EXPECT_FALSE(Update(ID_EDIT_CUT).IsEnabled());
    Press("Ctrl+X");
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Clipboard(), "kept");
    EXPECT_TRUE(m_view.HasSelection());
}

TEST_F(PasteCutTest, CutTextPastesBackUnchanged)
{
    Load("a\tb\nc\xC3\xA9\nd");
    // The accented letter is two bytes in the buffer and one character on the clipboard, so the
    // round trip converts it both ways.
    Press("Ctrl+A Ctrl+X");
    EXPECT_EQ(Text(), "");
    Press("Ctrl+V");
    EXPECT_EQ(Text(), "a\tb\nc\xC3\xA9\nd");
    EXPECT_EQ(m_buffer.LineCount(), 3);
}

} // namespace
