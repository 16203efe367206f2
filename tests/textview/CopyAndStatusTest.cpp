/*
 * Checks what leaves the view for the clipboard and the status bar. Text is copied by key presses
 * and read back from the application's clipboard, while menu and pane states come from sending a
 * CCmdUI through the view's update handling. The panes are tried with a loaded text, with a file
 * read from disk and with a view that has no buffer.
 */
#include "ViewTestSupport.h"

#include "framework/CCmdUI.h"
#include "textbuffer/TextBufferDefs.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

class CopyFixture : public ViewFixture {
protected:
    QString Clipboard() { return QApplication::clipboard()->text(); }
    // Asks the view for a command's state as the status bar would, and returns it for its text and
    // enabled flag to be checked.
    CCmdUI Update(UINT nID)
    {
        CCmdUI state(nID, CCmdUI::STATUS_PANE);
        state.DoUpdate(&m_view);
        return state;
    }
};

// The line end style of the buffer must not show in the clipboard: LF, LF CR and CR LF all give
// "\n" between lines.
TEST_F(CopyFixture, CopyPutsTheSelectionOnTheClipboardWithLfBetweenLines)
{
    struct Case { const char* what; int style; CPoint from; CPoint to; const char* keys; const char* text; };
    const Case cases[] = {
        {"three lines of an LF file", LINEEND_LF, {2, 0}, {2, 2}, "Ctrl+C", "ne 0\nline 1\nli"},
        {"three lines of an LF CR file", LINEEND_LFCR, {2, 0}, {2, 2}, "Ctrl+Ins", "ne 0\nline 1\nli"},
        {"three lines of a CR LF file", LINEEND_CRLF, {2, 0}, {2, 2}, "Ctrl+C", "ne 0\nline 1\nli"},
        {"a selection ending at a line start", LINEEND_LF, {0, 1}, {0, 2}, "Ctrl+C", "line 1\n"},
        {"selected backwards", LINEEND_LF, {4, 1}, {1, 1}, "Ctrl+C", "ine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three cases expect the same text, so without this a copy that did nothing
        // would pass on the text of the case before.
        QApplication::clipboard()->setText("before");
        Load(NumberedLines(4).c_str(), c.style);
        Select(c.from, c.to);
        Press(c.keys);
        EXPECT_EQ(Clipboard(), QString::fromUtf8(c.text));
    }
}

TEST_F(CopyFixture, CopyIsDisabledAndDoesNothingWithoutASelection)
{
    Load("abc\ndef");
    QApplication::clipboard()->setText("kept");
    EXPECT_FALSE(Update(ID_EDIT_COPY).IsEnabled());
    Press("Ctrl+C");
    EXPECT_EQ(Clipboard(), "kept");
    Press("Shift+Right");
    EXPECT_TRUE(Update(ID_EDIT_COPY).IsEnabled());
}

TEST_F(CopyFixture, ClipboardTextIsTheCharactersTheViewShows)
{
    // The byte 0x80 alone is not UTF-8. The view shows it as the euro sign, its meaning in
    // Windows-1252, and the clipboard gets that character, not the raw byte.
    Load("caf\xC3\xA9 \x80 x");
    Press("Ctrl+A Ctrl+C");
    EXPECT_EQ(Clipboard(), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC x"));

    // Lines from the desktop come back split at CR LF.
    QApplication::clipboard()->setText(QString::fromUtf8("a\nb\r\nc"));
    std::string strText;
    ASSERT_TRUE(m_view.TakeFromClipboard(strText));
    // The lone LF gains a CR, while the CR LF already there is not doubled.
    EXPECT_EQ(strText, "a\r\nb\r\nc");
    EXPECT_TRUE(m_view.ClipboardHasText());
}

TEST_F(CopyFixture, PositionPaneShowsLineAndCharacterColumn)
{
    struct Case { const char* text; CPoint caret; const char* pane; };
    const Case cases[] = {
        {"abc", {0, 0}, "Ln 1, Col 1"},
        {"\tX", {1, 0}, "Ln 1, Col 2"}, // after a tab drawn four columns wide
        {"a\nbcdef", {4, 1}, "Ln 2, Col 5"},
        {"\xC3\xA9\xE2\x82\xACx", {5, 0}, "Ln 1, Col 3"}, // two characters of five bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        Load(c.text);
        m_view.PlaceCaret(c.caret);
        const CCmdUI state = Update(ID_INDICATOR_POSITION);
        EXPECT_TRUE(state.IsEnabled());
        EXPECT_EQ(state.GetText(), c.pane);
    }
    // The last case left the caret at x 5, so the pane has to follow a key press back to column 1.
    Press("Ctrl+Home");
    EXPECT_EQ(Update(ID_INDICATOR_POSITION).GetText(), "Ln 1, Col 1");
}

TEST_F(CopyFixture, LineEndPaneNamesTheTerminatorOfTheLoadedFile)
{
    struct Case { const char* bytes; const char* pane; };
    const Case cases[] = {{"a\r\nb\r\n", "CR LF"}, {"a\n\rb\n\r", "LF CR"}, {"a\nb\n", "LF"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string strPath = dir.filePath("ends.xml").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        // Binary mode keeps the terminators exactly as given, since they are what is being
        // detected.
        std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fputs(c.bytes, pFile);
        // Closing flushes the bytes to disk, so it has to come before the load.
        std::fclose(pFile);
        Load("");
        ASSERT_TRUE(m_buffer.LoadText(strPath.c_str(), LINEEND_DETECT));
        const CCmdUI state = Update(ID_INDICATOR_CRLF);
        EXPECT_TRUE(state.IsEnabled());
        EXPECT_EQ(state.GetText(), c.pane);
    }
    // A view without a buffer has no line end to name, so that pane is disabled, but the position
    // pane still shows the first line and column.
    CTextView unbound;
    CCmdUI state(ID_INDICATOR_CRLF, CCmdUI::STATUS_PANE);
    state.DoUpdate(&unbound);
    EXPECT_FALSE(state.IsEnabled());
    CCmdUI position(ID_INDICATOR_POSITION, CCmdUI::STATUS_PANE);
    position.DoUpdate(&unbound);
    EXPECT_EQ(position.GetText(), "Ln 1, Col 1");
}

} // namespace
