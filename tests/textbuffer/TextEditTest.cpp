/*
 * Checks the editing calls of CTextBuffer by what a caller can observe: the resulting lines, the
 * changes reported to an attached CRecordingView, and the undo and modified state. Positions come
 * in two orders that are easy to mix up: the buffer's calls take the line before the character,
 * while CPoint holds the character in x and the line in y. Bad positions throw, whereas a
 * read-only buffer answers with false, and both must leave text and state untouched.
 */
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using Lines_t = std::vector<std::string>;

TEST(TextEdit, InsertSplitsAtCarriageReturnsOnly)
{
    const struct {
        Lines_t arrBefore;
        CPoint pt;
        const char* pszText;
        Lines_t arrAfter;
        CPoint ptEnd;
        // 0x003 is expected where the insertion adds lines, 0x101 where the text stays on one
        // line, as with a lone LF or an empty string.
        uint32_t dwHints;
    } cases[] = {
        {{"xyz"}, {2, 0}, "a\r\nb", {"xya", "bz"}, {1, 1}, 0x003},
        {{"xyz"}, {1, 0}, "a\nb", {"xa\nbyz"}, {4, 0}, 0x101}, // a lone LF is a character
        {{"ab"}, {2, 0}, "\r", {"ab", ""}, {0, 1}, 0x003},
        {{"ab"}, {1, 0}, "", {"ab"}, {1, 0}, 0x101},
        {{"ab", "cd"}, {1, 1}, "1\r2\r\n3\r\n", {"ab", "c1", "2", "3", "d"}, {0, 4}, 0x003},
        {{"xyz"}, {1, 0}, "a\n\rb", {"xa\n", "byz"}, {1, 1}, 0x003}, // CR ends a line, the LF before stays
        {{"xyz"}, {0, 0}, "\r\r\n", {"", "", "xyz"}, {0, 2}, 0x003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        CTextBuffer buffer;
        SetLines(buffer, c.arrBefore);
        CRecordingView view;
        buffer.AttachView(&view);
        int nEndLine = -1;
        int nEndChar = -1;
        ASSERT_TRUE(buffer.InsertNoUndo(&view, c.pt.y, c.pt.x, c.pszText, nEndLine, nEndChar));
        EXPECT_EQ(Lines(buffer), c.arrAfter);
        EXPECT_EQ(CPoint(nEndChar, nEndLine), c.ptEnd);
        ASSERT_EQ(view.arrChanges.size(), 1u);
        const CRecordingView::Change& change = view.arrChanges[0];
        EXPECT_EQ(change.pSource, &view);
        EXPECT_EQ(change.dwHints, c.dwHints);
        EXPECT_EQ(change.nLine, c.pt.y);
        EXPECT_TRUE(change.bInsertHint);
        EXPECT_EQ(change.ptFrom, c.pt);
        EXPECT_EQ(change.ptTo, c.ptEnd);
        EXPECT_TRUE(buffer.IsDirty());
    }
}

TEST(TextEdit, RemoveJoinsTheLastLineAndMovesKeptPositions)
{
    CTextBuffer buffer;
    SetLines(buffer, {"abcdef", "12345", "ABCDEF", "tail"});
    CRecordingView view;
    view.arrKept = {{5, 2}, {1, 1}, {1, 0}, {2, 3}};
    buffer.AttachView(&view);
    ASSERT_TRUE(buffer.RemoveNoUndo(nullptr, 0, 3, 2, 0));
    EXPECT_EQ(Lines(buffer), (Lines_t{"abcABCDEF", "tail"}));
    ASSERT_EQ(view.arrChanges.size(), 1u);
    EXPECT_EQ(view.arrChanges[0].dwHints, 0x003u);
    EXPECT_EQ(view.arrChanges[0].nLine, 0);
    EXPECT_TRUE(view.arrChanges[0].bRemoveHint);
    EXPECT_EQ(view.arrKept, (std::vector<CPoint>{{8, 0}, {3, 0}, {1, 0}, {2, 1}}));

    ASSERT_TRUE(buffer.RemoveNoUndo(nullptr, 0, 1, 0, 4));
    EXPECT_EQ(Lines(buffer), (Lines_t{"aBCDEF", "tail"}));
    EXPECT_EQ(view.arrChanges.back().dwHints, 0x101u);
}

TEST(TextEdit, FirstChangeMarksModifiedOnceUnlessTheStateIsForwarded)
{
    for (bool bForward : {false, true}) {
        SCOPED_TRACE(bForward ? "forwarded" : "own state");
        CDirtyRecordingBuffer buffer(bForward);
        buffer.CreateEmpty(LINEEND_CRLF);
        int nEndLine = 0;
        int nEndChar = 0;
        buffer.InsertNoUndo(nullptr, 0, 0, "abc", nEndLine, nEndChar);
        buffer.RemoveNoUndo(nullptr, 0, 0, 0, 1);
        buffer.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar, EA_TYPING);
        // With its own state the buffer marks itself modified at the first edit only. When
        // forwarding, its own flag stays false and all three edits are passed on.
        const std::vector<bool> arrExpected = bForward ? std::vector<bool>{true, true, true} : std::vector<bool>{true};
        EXPECT_EQ(buffer.arrCalls, arrExpected);
        EXPECT_EQ(buffer.IsDirty(), !bForward);
    }
}

TEST(TextEdit, ReadOnlyBufferRefusesEveryEdit)
{
    CTextBuffer buffer;
    SetLines(buffer, {"abc", "def"});
    buffer.SetReadOnlyFlag(true);
    CRecordingView view;
    buffer.AttachView(&view);
    int nEndLine = 0;
    int nEndChar = 0;
    // The positions used here all lie inside the text, so a refusal can only come from the
    // read-only flag.
    EXPECT_FALSE(buffer.InsertNoUndo(nullptr, 0, 0, "x", nEndLine, nEndChar));
    EXPECT_FALSE(buffer.RemoveNoUndo(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(buffer.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar, EA_TYPING));
    EXPECT_FALSE(buffer.RemoveRange(nullptr, 0, 0, 1, 1, EA_DELETE));
    EXPECT_EQ(Lines(buffer), (Lines_t{"abc", "def"}));
    EXPECT_TRUE(view.arrChanges.empty());
    EXPECT_FALSE(buffer.HasUndo());
    EXPECT_FALSE(buffer.IsDirty());
}

// Indexes outside the text throw before anything changes or is recorded.
TEST(TextEdit, OutOfRangePositionsThrowAndChangeNothing)
{
    CTextBuffer buffer;
    SetLines(buffer, {"abc", "de"});
    CRecordingView view;
    buffer.AttachView(&view);
    int nEndLine = 0;
    int nEndChar = 0;
    std::string strText;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"LineLength(2)", [&] { buffer.LineLength(2); }},
        {"LineChars(-1)", [&] { buffer.LineChars(-1); }},
        {"LineFlags(2)", [&] { buffer.LineFlags(2); }},
        {"insert on line 2", [&] { buffer.InsertNoUndo(nullptr, 2, 0, "x", nEndLine, nEndChar); }},
        {"insert past the line", [&] { buffer.InsertString(nullptr, 1, 3, "x", nEndLine, nEndChar, EA_TYPING); }},
        {"insert before the line", [&] { buffer.InsertNoUndo(nullptr, 0, -1, "x", nEndLine, nEndChar); }},
        {"remove to line 2", [&] { buffer.RemoveNoUndo(nullptr, 0, 0, 2, 0); }},
        {"remove backwards", [&] { buffer.RemoveRange(nullptr, 1, 1, 0, 2, EA_DELETE); }},
        {"remove past the line", [&] { buffer.RemoveRange(nullptr, 0, 1, 0, 4, EA_DELETE); }},
        {"copy from line -1", [&] { buffer.CopyText(-1, 0, 0, 1, strText); }},
        {"flag on line 2", [&] { buffer.ChangeLineFlag(2, LINE_BOOKMARK_1, true, true); }},
        {"next bookmark from line 5", [&] { buffer.NextFreeBookmark(5); }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        EXPECT_THROW(call.second(), std::out_of_range);
        EXPECT_EQ(Lines(buffer), (Lines_t{"abc", "de"}));
        EXPECT_TRUE(view.arrChanges.empty());
        EXPECT_FALSE(buffer.HasUndo());
        EXPECT_FALSE(buffer.IsDirty());
    }
}

TEST(TextEdit, CopyTextJoinsLinesWithTheGivenSeparator)
{
    CTextBuffer buffer;
    SetLines(buffer, {"abc", std::string("d\0e", 3), "fgh"});
    const struct {
        CPoint ptFrom;
        CPoint ptTo;
        const char* pszLineEnd;
        std::string strExpected;
    } cases[] = {
        {{1, 0}, {1, 0}, nullptr, ""},
        {{1, 0}, {2, 0}, nullptr, "b"},
        {{2, 0}, {1, 2}, nullptr, std::string("c\r\nd\0e\r\nf", 9)}, // NUL bytes are kept
        {{3, 0}, {0, 1}, "\n", "\n"},
        {{0, 0}, {3, 2}, "\n\r", std::string("abc\n\rd\0e\n\rfgh", 13)},
    };
    for (const auto& c : cases) {
        // The old content must be gone even for an empty range: CopyText replaces the string and
        // does not append.
        std::string strText = "old";
        buffer.CopyText(c.ptFrom.y, c.ptFrom.x, c.ptTo.y, c.ptTo.x, strText, c.pszLineEnd);
        EXPECT_EQ(strText, c.strExpected);
    }
}

} // namespace
