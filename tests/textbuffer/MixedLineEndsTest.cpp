// Files whose lines end in different ways: each line keeps its own line end.
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines_t = std::vector<std::string>;

struct STYLENAME {
    int nStyle;
    const char* pszName;
};
const STYLENAME kStyles[] = {{LINEEND_CRLF, "CR LF"}, {LINEEND_LFCR, "LF CR"}, {LINEEND_LF, "LF"}};

std::string Saved(const CTextBuffer& buffer)
{
    std::string strText;
    buffer.SavedText(strText);
    return strText;
}

// The styles of every line's end but the last line's.
std::vector<int> LineEnds(const CTextBuffer& buffer)
{
    std::vector<int> arrEnds;
    for (int i = 0; i + 1 < buffer.LineCount(); ++i)
        arrEnds.push_back(buffer.LineEndStyleOf(i));
    return arrEnds;
}

std::string Joined(const Lines_t& arrLines, const std::vector<int>& arrEnds)
{
    std::string strText;
    for (size_t i = 0; i < arrLines.size(); ++i)
        strText += arrLines[i] + (i < arrEnds.size() ? CTextBuffer::TerminatorOf(arrEnds[i]) : "");
    return strText;
}

// The lines of pattern "D12..": D the document's style, 1 and 2 the other two.
std::vector<int> EndsOf(const std::string& strPattern, int nDoc)
{
    const int nFirst = (nDoc + 1) % 3;
    const int nSecond = (nDoc + 2) % 3;
    std::vector<int> arrEnds;
    for (char ch : strPattern)
        arrEnds.push_back(ch == 'D' ? nDoc : ch == '1' ? nFirst : nSecond);
    return arrEnds;
}

TEST(MixedLineEnds, EveryPairOfStylesLoadsIntoItsLinesAndSavesBackByteForByte)
{
    // Lone CRs stay characters of their lines.
    const Lines_t arrLines{"<r>", "<a x='1'/>", "<b>t\rx</b>", "c\r\rd", "</r>", ""};
    const struct {
        const char* pszName;
        std::string strPattern; // the line ends, as for EndsOf
    } cases[] = {
        {"the other style from the second line on", "D1111"},
        {"the other style only later", "DDD1D"},
        {"both other styles", "D12D1"},
        {"no line end after the last line", "D1D1"},
    };
    for (const STYLENAME& doc : kStyles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << doc.pszName << ": " << c.pszName);
            const std::vector<int> arrEnds = EndsOf(c.strPattern, doc.nStyle);
            const Lines_t arrExpected(arrLines.begin(), arrLines.begin() + static_cast<long>(arrEnds.size()) + 1);
            const std::string strFile = Joined(arrExpected, arrEnds);
            CTextBuffer buffer;
            LoadBytes(buffer, strFile, LINEEND_DETECT);
            EXPECT_EQ(buffer.LineEndStyle(), doc.nStyle);
            EXPECT_EQ(Lines(buffer), arrExpected);
            EXPECT_EQ(LineEnds(buffer), arrEnds);
            EXPECT_TRUE(Saved(buffer) == strFile) << "not saved back byte for byte";
            EXPECT_TRUE(Written(buffer) == strFile) << "not written back byte for byte";
        }
    }
}

// A CR before an LF belongs to the line end, also in a file whose own style
// is a lone LF: End then lands after the line's last character.
TEST(MixedLineEnds, CrBeforeTheLineFeedOfALaterLineIsPartOfItsLineEnd)
{
    CTextBuffer buffer;
    LoadBytes(buffer, "<r>\n<a/>\r\n<b>\r\r\n</r>\n", LINEEND_DETECT);
    EXPECT_EQ(buffer.LineEndStyle(), LINEEND_LF);
    // Only the CR just before the LF: of CR CR LF the first stays in the line.
    EXPECT_EQ(Lines(buffer), (Lines_t{"<r>", "<a/>", "<b>\r", "</r>", ""}));
    EXPECT_EQ(buffer.LineLength(1), 4);
    int nEndLine = 0;
    int nEndChar = 0;
    ASSERT_TRUE(buffer.InsertString(nullptr, 1, 4, "x", nEndLine, nEndChar, EA_TYPING));
    EXPECT_EQ(Saved(buffer), "<r>\n<a/>x\r\n<b>\r\r\n</r>\n");
}

TEST(MixedLineEnds, TextOfOneStyleMarksNoLineWithALineEndOfItsOwn)
{
    for (const char* pszEnd : {"\r\n", "\n\r", "\n"}) {
        SCOPED_TRACE(testing::PrintToString(pszEnd));
        const std::string strFile = std::string("<r>") + pszEnd + "<a/>" + pszEnd + "</r>" + pszEnd;
        CTextBuffer buffer;
        LoadBytes(buffer, strFile, LINEEND_DETECT);
        for (int i = 0; i < buffer.LineCount(); ++i)
            EXPECT_EQ(buffer.LineFlags(i), 0u) << "line " << i;
        EXPECT_EQ(Saved(buffer), strFile);
    }
}

// The lines "<r>", "<a/>", "<b/>", "<c/>", "</r>" and an empty last one,
// ending in the document's style, the first other one, the second, the
// document's and the first: an edit splits, joins or adds lines, and undo
// and redo go back and forth between exactly the bytes before and after.
TEST(MixedLineEnds, SplitJoinAndUndoKeepEachLinesOwnLineEnd)
{
    const Lines_t arrBefore{"<r>", "<a/>", "<b/>", "<c/>", "</r>", ""};
    const std::string strBeforeEnds = "D12D1";
    const struct {
        const char* pszName;
        CPoint ptFrom;
        CPoint ptTo; // the end of a removal, or (-1, -1) for an insertion
        const char* pszText;
        Lines_t arrAfter;
        std::string strAfterEnds;
    } cases[] = {
        // A split line keeps its line end; the part split off takes the document's.
        {"Enter within a line", {2, 1}, {-1, -1}, "\r", {"<r>", "<a", "/>", "<b/>", "<c/>", "</r>", ""}, "D1D2D1"},
        {"Enter at the end of a line", {4, 2}, {-1, -1}, "\r\n", {"<r>", "<a/>", "<b/>", "", "<c/>", "</r>", ""},
         "D12DD1"},
        {"Enter at the start of a line", {0, 1}, {-1, -1}, "\r", {"<r>", "", "<a/>", "<b/>", "<c/>", "</r>", ""},
         "D1D2D1"},
        {"lines pasted", {0, 2}, {-1, -1}, "x\r\ny\r\n", {"<r>", "<a/>", "x", "y", "<b/>", "<c/>", "</r>", ""},
         "D12DDD1"},
        {"Enter at the end of the last line", {0, 5}, {-1, -1}, "\r", {"<r>", "<a/>", "<b/>", "<c/>", "</r>", "", ""},
         "D12D1D"},
        // A joined line keeps the line end of the first.
        {"two lines joined", {4, 1}, {0, 2}, "", {"<r>", "<a/><b/>", "<c/>", "</r>", ""}, "D1D1"},
        {"a range over four line ends removed", {2, 1}, {2, 4}, "", {"<r>", "<ar>", ""}, "D1"},
        {"the last line joined", {4, 4}, {0, 5}, "", {"<r>", "<a/>", "<b/>", "<c/>", "</r>"}, "D12D"},
        {"a whole line removed", {0, 2}, {0, 3}, "", {"<r>", "<a/>", "<c/>", "</r>", ""}, "D121"},
    };
    for (const STYLENAME& doc : kStyles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << doc.pszName << ": " << c.pszName);
            const std::vector<int> arrEnds = EndsOf(strBeforeEnds, doc.nStyle);
            const std::string strBefore = Joined(arrBefore, arrEnds);
            const std::string strAfter = Joined(c.arrAfter, EndsOf(c.strAfterEnds, doc.nStyle));
            CTextBuffer buffer;
            LoadBytes(buffer, strBefore, doc.nStyle);
            ASSERT_EQ(LineEnds(buffer), arrEnds);
            int nEndLine = 0;
            int nEndChar = 0;
            if (c.ptTo.y < 0)
                ASSERT_TRUE(buffer.InsertString(nullptr, c.ptFrom.y, c.ptFrom.x, c.pszText, nEndLine, nEndChar,
                                                EA_TYPING));
            else
                ASSERT_TRUE(buffer.RemoveRange(nullptr, c.ptFrom.y, c.ptFrom.x, c.ptTo.y, c.ptTo.x, EA_DELETE));
            EXPECT_EQ(Lines(buffer), c.arrAfter);
            EXPECT_EQ(Saved(buffer), strAfter);
            CPoint ptCaret;
            for (int nRound = 0; nRound < 2; ++nRound) {
                ASSERT_TRUE(buffer.UndoGroup(ptCaret));
                EXPECT_EQ(Lines(buffer), arrBefore);
                EXPECT_EQ(LineEnds(buffer), arrEnds);
                EXPECT_EQ(Saved(buffer), strBefore);
                ASSERT_TRUE(buffer.RedoGroup(ptCaret));
                EXPECT_EQ(Saved(buffer), strAfter);
            }
        }
    }
}

// Undo puts back the line ends of all the lines a removal took, also when
// the removal is undone as part of a group with other steps.
TEST(MixedLineEnds, UndoingAGroupOfRemovalsGivesBackEveryLineEnd)
{
    const std::string strFile = "a\nb\r\nc\n\rd\ne\r\nf";
    CTextBuffer buffer;
    LoadBytes(buffer, strFile, LINEEND_DETECT);
    buffer.OpenStepGroup(false);
    ASSERT_TRUE(buffer.RemoveRange(nullptr, 0, 1, 2, 0, EA_DELETE));
    int nEndLine = 0;
    int nEndChar = 0;
    ASSERT_TRUE(buffer.InsertString(nullptr, 0, 1, "\r\r", nEndLine, nEndChar, EA_TYPING));
    ASSERT_TRUE(buffer.RemoveRange(nullptr, 0, 0, 5, 1, EA_DELETE));
    buffer.CloseStepGroup(nullptr);
    EXPECT_EQ(Saved(buffer), "");
    CPoint ptCaret;
    ASSERT_TRUE(buffer.UndoGroup(ptCaret));
    EXPECT_EQ(Saved(buffer), strFile);
    ASSERT_TRUE(buffer.RedoGroup(ptCaret));
    EXPECT_EQ(Saved(buffer), "");
}

TEST(MixedLineEnds, CopyingWithLineEndsKeepsEachLinesOwn)
{
    CTextBuffer buffer;
    LoadBytes(buffer, "<r>\r\n<a/>\n<b/>\n\r</r>", LINEEND_DETECT);
    std::string strText;
    buffer.CopyTextWithLineEnds(0, 1, 3, 2, strText);
    EXPECT_EQ(strText, "r>\r\n<a/>\n<b/>\n\r</");
    buffer.CopyText(0, 1, 3, 2, strText, "\n");
    EXPECT_EQ(strText, "r>\n<a/>\n<b/>\n</");
}

} // namespace
