/*
 * Sends Tab, Shift+Tab and Enter to the text view and compares the text, the selection or caret,
 * and the undo history with what is expected. A case loads a text, sets anchor and caret, presses
 * the keys and then looks at the result. Positions give the character first, then the line, both
 * from 0, and the expected carets put tab stops four columns apart.
 */
#include "EditTestSupport.h"

#include "textbuffer/TextBufferDefs.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using IndentTest = EditFixture;

const char* const kSevenLines = "zero\none\ntwo\nthree\nfour\nfive\nsix";

TEST_F(IndentTest, TabAndShiftTabOnABlockChangeWholeLinesAsOneGroup)
{
    struct Case {
        const char* what;
        const char* text;
        CPoint anchor;
        CPoint caret;
        const char* keys;
        const char* expected;
        CPoint low;
        CPoint high;
    };
    // Shift+Tab takes up to four leading blanks, or fewer blanks and the TAB that ends the same
    // level: six blanks become two, while two blanks and a TAB go together. A line without leading
    // white space stays as it is.
    const Case cases[] = {
        {"a line whose first character is not selected stays", kSevenLines, {2, 3}, {0, 6}, "Tab",
         "zero\none\ntwo\n\tthree\n\tfour\n\tfive\nsix", {0, 3}, {0, 6}},
        {"a partly selected last line is indented", kSevenLines, {1, 6}, {2, 3}, "Tab",
         "zero\none\ntwo\n\tthree\n\tfour\n\tfive\n\tsix", {0, 3}, {4, 6}},
        {"an empty line gets a TAB too", "a\n\nb", {0, 0}, {1, 2}, "Tab", "\ta\n\t\n\tb", {0, 0}, {2, 2}},
        {"Shift+Tab takes one level a line", "      six\n  \ttwo\n\t  tab\nnone\n    \tfour", {0, 0}, {1, 4},
         "Shift+Tab", "  six\ntwo\n  tab\nnone\n\tfour", {0, 0}, {5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        Select(c.anchor, c.caret);
        Press(c.keys);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(Low(), c.low);
        EXPECT_EQ(High(), c.high);
        // The caret ends at the high end even where it started at the low one, as in the second
        // case.
        EXPECT_EQ(m_view.CaretPos(), c.high);
        EXPECT_EQ(UndoText(), "&Undo Indent\tCtrl+Z");
        // One undo must restore every line and empty the history, which shows that the block was
        // changed as one group.
        Press("Ctrl+Z");
        EXPECT_EQ(Text(), c.text);
        EXPECT_FALSE(m_buffer.HasUndo());
    }
}

TEST_F(IndentTest, TabAndShiftTabWithoutABlockActAtTheCaret)
{
    // Moves are counted in columns, not characters: in "\tabcd" character 4 is at column 7, so
    // Shift+Tab goes to column 4, which is character 1.
    const EditCase cases[] = {
        {"Tab inserts a TAB", "abc", {1, 0}, {1, 0}, false, "Tab", "", "a\tbc", {2, 0}},
        {"Tab replaces a selection within a line", "abcd", {1, 0}, {3, 0}, false, "Tab", "", "a\td", {2, 0}},
        {"overwrite Tab moves to the next tab stop", "abcdef", {1, 0}, {1, 0}, true, "Tab", "", "abcdef", {4, 0}},
        {"overwrite Tab stops just after a TAB", "a\tb", {1, 0}, {1, 0}, true, "Tab", "", "a\tb", {2, 0}},
        {"overwrite Tab stops at the line end", "abcdef", {5, 0}, {5, 0}, true, "Tab", "", "abcdef", {6, 0}},
        {"overwrite Tab at the line end inserts", "ab", {2, 0}, {2, 0}, true, "Tab", "", "ab\t", {3, 0}},
        {"Shift+Tab goes back to a tab stop", "abcdefgh", {6, 0}, {6, 0}, false, "Shift+Tab", "", "abcdefgh", {4, 0}},
        {"Shift+Tab at a tab stop goes to the one before", "abcdefgh", {4, 0}, {4, 0}, false, "Shift+Tab", "",
         "abcdefgh", {0, 0}},
        {"Shift+Tab at column 0 does nothing", "abc", {0, 0}, {0, 0}, false, "Shift+Tab", "", "abc", {0, 0}},
        {"Shift+Tab counts a TAB's columns", "\tabcd", {4, 0}, {4, 0}, false, "Shift+Tab", "", "\tabcd", {1, 0}},
        {"Shift+Tab drops a selection within a line", "abcdefgh", {1, 0}, {6, 0}, false, "Shift+Tab", "",
         "abcdefgh", {4, 0}},
    };
    for (const EditCase& c : cases)
        Check(c);
}

TEST_F(IndentTest, TabInsertsAsTypingAndMovingChangesNoHistory)
{
    Load("abcd");
    Select({1, 0}, {1, 0});
    Press("Tab");
    EXPECT_EQ(UndoText(), "&Undo Typing\tCtrl+Z");
    Press("Ctrl+Z");
    Select({1, 0}, {3, 0});
    Press("Tab");
    // The label is that of the removal, yet the single undo below takes back the inserted TAB with
    // it.
    EXPECT_EQ(UndoText(), "&Undo Delete Selection\tCtrl+Z");
    // Ins turns on overwrite mode, where Tab inside the line only moves; in insert mode it would
    // leave an undo step.
    Press("Ctrl+Z Ins Home Tab Shift+Tab");
    EXPECT_FALSE(m_buffer.HasUndo());
}

TEST_F(IndentTest, TabKeysDoNothingOnAReadOnlyText)
{
    Load("abc\ndef");
    Select({1, 0}, {1, 1});
    m_buffer.SetReadOnlyFlag(true);
    Press("Tab Shift+Tab");
    EXPECT_EQ(Text(), "abc\ndef");
    EXPECT_EQ(Low(), CPoint(1, 0));
    EXPECT_EQ(High(), CPoint(1, 1));
    // Without a block Shift+Tab would only move the caret, but on a read-only text even that must
    // not happen.
    Select({5, 0}, {5, 0});
    Press("Shift+Tab");
    EXPECT_EQ(m_view.CaretPos(), CPoint(5, 0));
}

TEST_F(IndentTest, EnterCopiesTheIndentationOfTheLineAboveAsItsOwnGroup)
{
    // Only white space left of the caret is copied: with the caret at 2 in "    x", two blanks go
    // to the new line before the two that were already right of it. Overwrite mode copies none.
    const EditCase cases[] = {
        {"two TABs", "\t\tx", {3, 0}, {3, 0}, false, "Return", "", "\t\tx\n\t\t", {2, 1}},
        {"blanks before the caret only", "    x", {2, 0}, {2, 0}, false, "Return", "", "  \n    x", {2, 1}},
        {"a line of white space whole", " \t ", {3, 0}, {3, 0}, false, "Return", "", " \t \n \t ", {3, 1}},
        {"no leading white space", "x  y", {4, 0}, {4, 0}, false, "Return", "", "x  y\n", {0, 1}},
        {"overwrite mode on the last line", "\tx", {2, 0}, {2, 0}, true, "Return", "", "\tx\n", {0, 1}},
    };
    for (const EditCase& c : cases)
        Check(c);

    // The first undo takes away only the copied TAB and keeps the line break, which needs a second
    // undo.
    Load("\tx");
    Select({2, 0}, {2, 0});
    Press("Return");
    EXPECT_EQ(UndoText(), "&Undo Auto Indent\tCtrl+Z");
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), "\tx\n");
    EXPECT_EQ(UndoText(), "&Undo Typing\tCtrl+Z");
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), "\tx");
}

// A CR inside a line of an LF file would split the new line in two.
TEST_F(IndentTest, EnterCopiesNoCarriageReturnFromTheLineAbove)
{
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("cr.xml"));
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(" \r x\ny");
    file.close();
    Load("");
    ASSERT_TRUE(m_buffer.LoadText(strPath.toLocal8Bit().constData(), LINEEND_DETECT));
    Press("Ctrl+Home End Return");
    std::string strText;
    m_buffer.SavedText(strText);
    // Copying stops at the CR, so the new line gets the one blank before it and not the blank
    // after it.
    EXPECT_EQ(strText, " \r x\n \ny");
}

} // namespace
