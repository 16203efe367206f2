/*
 * Checks that a batch of text replacements goes into a buffer as one edit or not at all. Each test
 * lists its places, wraps them in a CTextRewrite and hands that to Rewrite on a CTextBuffer, then
 * compares the lines, and in many cases takes the edit back with undo. Line ends of loaded files,
 * bookmarks, refused rewrites and the positions kept by an attached view are covered too. Points
 * are written as character first, then line.
 */
#include "BufferTestSupport.h"

#include "textbuffer/TextRewrite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TextLines = std::vector<std::string>;

// One replacement: the text from ptFrom up to ptTo has to read pszOld and becomes pszNew. Both
// points count in the text before the rewrite, so one place does not shift the next: in
// "<a><b/><c/></a>" the breaks go in at 3, 7 and 11 although each adds characters. Equal points
// with an empty pszOld make a pure insertion.
struct PLACE {
    CPoint ptFrom;
    CPoint ptTo;
    const char* pszOld;
    const char* pszNew;
};

// '|' stands for a line break of the document's style.
std::string Breaks(const char* psz)
{
    std::string str;
    // Flags of 0 belong to a line without a line end of its own, which is why BreakOf(0) gives the
    // document's break. A literal '|' cannot be used in these tables.
    for (; *psz; ++psz)
        str += *psz == '|' ? CTextRewrite::BreakOf(0) : std::string(1, *psz);
    return str;
}

// The places are added in the order listed, which in these tests runs from the start of the text
// to its end.
std::shared_ptr<CTextRewrite> RewriteOf(const std::vector<PLACE>& arrPlaces)
{
    auto pRewrite = std::make_shared<CTextRewrite>();
    for (const PLACE& place : arrPlaces)
        pRewrite->Add(place.ptFrom, place.ptTo, Breaks(place.pszOld), Breaks(place.pszNew));
    return pRewrite;
}

TEST(Rewrite, PlacesAreReplacedAtOnceAndUndoneAndRedoneAsOneStep)
{
    const struct {
        const char* pszWhat;
        TextLines arrIn;
        std::vector<PLACE> arrPlaces;
        TextLines arrOut;
    } cases[] = {
        {"breaks put into one line", {"<a><b/><c/></a>"},
         {{{3, 0}, {3, 0}, "", "|\t"}, {{7, 0}, {7, 0}, "", "|\t"}, {{11, 0}, {11, 0}, "", "|"}},
         {"<a>", "\t<b/>", "\t<c/>", "</a>"}},
        {"lines joined into one", {"<a>", "  <b/>", "</a>"},
         {{{3, 0}, {2, 1}, "|  ", ""}, {{6, 1}, {0, 2}, "|", ""}},
         {"<a><b/></a>"}},
        {"whole lines between places stay", {"x", "one", "two", "three", "y"},
         {{{1, 0}, {1, 0}, "", "!"}, {{0, 4}, {1, 4}, "y", "z"}},
         {"x!", "one", "two", "three", "z"}},
        {"a place at the very start and one at the very end", {"  a", "b  "},
         {{{0, 0}, {2, 0}, "  ", ""}, {{1, 1}, {3, 1}, "  ", "||"}},
         {"a", "b", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CTextBuffer buffer;
        SetLines(buffer, c.arrIn);
        ASSERT_TRUE(buffer.Rewrite(nullptr, RewriteOf(c.arrPlaces), EA_FORMAT));
        EXPECT_EQ(Lines(buffer), c.arrOut);
        std::string strDesc;
        buffer.DescribeUndo(strDesc);
        EXPECT_EQ(strDesc, "Format");
        CPoint ptCaret;
        ASSERT_TRUE(buffer.UndoGroup(ptCaret));
        EXPECT_EQ(Lines(buffer), c.arrIn);
        // With one step per place, the case with three insertions would still have two steps to
        // undo here.
        EXPECT_FALSE(buffer.HasUndo());
        ASSERT_TRUE(buffer.RedoGroup(ptCaret));
        EXPECT_EQ(Lines(buffer), c.arrOut);
    }
}

TEST(Rewrite, ALoadedFileIsRewrittenAndSavedWithItsLineEnds)
{
    CTempDir dir;
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadText(dir.Write("a.xml", "<a>\n<b/>\n<c/>\n<d/></a>").c_str(), LINEEND_DETECT));
    // The middle lines stay as they were loaded; the first and last change.
    ASSERT_TRUE(buffer.Rewrite(nullptr, RewriteOf({{{3, 0}, {3, 0}, "", " "}, {{4, 3}, {4, 3}, "", "|"}}), EA_FORMAT));
    // The new break is an LF because that is the line end detected when the file was loaded.
    EXPECT_EQ(Written(buffer), "<a> \n<b/>\n<c/>\n<d/>\n</a>");
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(Written(buffer), "<a>\n<b/>\n<c/>\n<d/></a>");
}

TEST(Rewrite, EachBreakKeepsItsOwnTerminator)
{
    CTempDir dir;
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadText(dir.Write("a.xml", "<a>\r\n<b/>\n<c/>\r\n</a>").c_str(), LINEEND_DETECT));
    const std::string strLf = CTextRewrite::BreakOf(buffer.LineFlags(1));
    // A break of the document's style where an LF stands is not what the text holds.
    EXPECT_FALSE(buffer.Rewrite(nullptr, RewriteOf({{{4, 1}, {0, 2}, "|", ""}}), EA_LINEARIZE));
    auto pRewrite = std::make_shared<CTextRewrite>();
    pRewrite->Add({4, 1}, {0, 2}, strLf, "");
    pRewrite->Add({4, 2}, {4, 2}, "", Breaks("|"));
    ASSERT_TRUE(buffer.Rewrite(nullptr, pRewrite, EA_LINEARIZE));
    EXPECT_EQ(Written(buffer), "<a>\r\n<b/><c/>\r\n\r\n</a>");
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(Written(buffer), "<a>\r\n<b/>\n<c/>\r\n</a>");
}

TEST(Rewrite, BookmarksGoWithTheFirstCharacterOfTheirLineThatStays)
{
    CTextBuffer buffer;
    SetLines(buffer, {"<a>", "  <b/>", "", "   ", "<c/></a>"});
    buffer.ChangeLineFlag(1, LINE_BOOKMARK_1, true, true);
    buffer.ChangeLineFlag(3, LINE_FREE_BOOKMARK, true, false);
    buffer.ChangeLineFlag(4, LINE_BOOKMARK_2, true, true);
    // Linearize: everything on one line keeps every mark.
    ASSERT_TRUE(buffer.Rewrite(nullptr, RewriteOf({{{3, 0}, {2, 1}, "|  ", ""}, {{6, 1}, {0, 4}, "||   |", ""}}),
                               EA_LINEARIZE));
    EXPECT_EQ(Lines(buffer), TextLines({"<a><b/><c/></a>"}));
    EXPECT_EQ(buffer.LineFlags(0), LINE_BOOKMARK_1 | LINE_FREE_BOOKMARK | LINE_BOOKMARK_2);
    // Format: each mark goes with the tag its line held, the free one on
    // the blank line with the tag after it.
    ASSERT_TRUE(buffer.Rewrite(nullptr, RewriteOf({{{3, 0}, {3, 0}, "", "|\t"}, {{7, 0}, {7, 0}, "", "|\t"},
                                                   {{11, 0}, {11, 0}, "", "|"}}),
                               EA_FORMAT));
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(Lines(buffer), TextLines({"<a>", "  <b/>", "", "   ", "<c/></a>"}));
    // Undo brings the lines back but does not spread the marks out again: they had gathered on the
    // line starting with "<a>", and they stay with it.
    EXPECT_EQ(buffer.LineFlags(0), LINE_BOOKMARK_1 | LINE_FREE_BOOKMARK | LINE_BOOKMARK_2);
}

TEST(Rewrite, ARewriteThatDoesNotFitTheTextChangesNothing)
{
    const struct {
        const char* pszWhat;
        std::vector<PLACE> arrPlaces;
    } cases[] = {
        {"the old text differs", {{{1, 0}, {2, 0}, " ", ""}}},
        {"the old text runs past the line", {{{3, 0}, {5, 0}, "  ", ""}}},
        {"a place past the last line", {{{0, 5}, {0, 5}, "", "x"}}},
        {"a break past the last line", {{{3, 1}, {0, 2}, "|", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CTextBuffer buffer;
        SetLines(buffer, {"abc", "def"});
        EXPECT_FALSE(buffer.Rewrite(nullptr, RewriteOf(c.arrPlaces), EA_FORMAT));
        EXPECT_EQ(Lines(buffer), TextLines({"abc", "def"}));
        EXPECT_FALSE(buffer.HasUndo());
        EXPECT_FALSE(buffer.IsDirty());
    }
    CTextBuffer buffer;
    SetLines(buffer, {"a b"});
    // The place itself fits the text, so the read-only flag alone is what makes Rewrite refuse.
    buffer.SetReadOnlyFlag(true);
    EXPECT_FALSE(buffer.Rewrite(nullptr, RewriteOf({{{1, 0}, {2, 0}, " ", ""}}), EA_FORMAT));
    EXPECT_EQ(Lines(buffer), TextLines({"a b"}));
}

TEST(Rewrite, AbandoningTheStepChangesNothing)
{
    CTextBuffer buffer;
    SetLines(buffer, {"<a><b/></a>"});
    // The place is valid here as well; the rewrite fails because the callback returns false, and
    // it must do so before the text or the history is touched.
    EXPECT_FALSE(buffer.Rewrite(nullptr, RewriteOf({{{3, 0}, {3, 0}, "", "|"}}), EA_FORMAT,
                                [](size_t, size_t) { return false; }));
    EXPECT_EQ(Lines(buffer), TextLines({"<a><b/></a>"}));
    EXPECT_FALSE(buffer.HasUndo());
}

TEST(Rewrite, ViewsAreToldOnceAndTheirPositionsMoveWithTheText)
{
    CTextBuffer buffer;
    SetLines(buffer, {"<a><b/>x</a>"});
    CRecordingView view;
    view.arrKept = {{0, 0}, {4, 0}, {7, 0}, {8, 0}, {12, 0}};
    buffer.AttachView(&view);
    ASSERT_TRUE(buffer.Rewrite(nullptr, RewriteOf({{{3, 0}, {3, 0}, "", "|\t"}}), EA_FORMAT));
    ASSERT_EQ(view.arrChanges.size(), 1u);
    EXPECT_EQ(view.arrChanges[0].dwHints, VU_REWRITE | VU_WIDTH | VU_LINECOUNT);
    EXPECT_EQ(view.arrKept, std::vector<CPoint>({{0, 0}, {2, 1}, {5, 1}, {6, 1}, {10, 1}}));
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(view.arrKept, std::vector<CPoint>({{0, 0}, {4, 0}, {7, 0}, {8, 0}, {12, 0}}));
    // The view is declared after the buffer and so destroyed first; detaching it keeps the buffer
    // from holding a pointer to a dead view.
    buffer.DetachView(&view);
}

} // namespace
