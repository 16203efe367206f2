#include "search/CPatternMatcher.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr uint32_t CASE = SEARCH_MATCH_CASE;
constexpr uint32_t WORD = SEARCH_WHOLE_WORD;
constexpr uint32_t UP = SEARCH_UP;
constexpr CPoint NONE(-1, -1);
constexpr CPoint WHOLE(-2, -2); // the range is the whole text

// A buffer loaded from a file, so lines may hold NUL bytes.
class TextSearchTest : public ::testing::Test {
protected:
    void Load(const std::string& strText)
    {
        std::string strBytes;
        for (char ch : strText)
            strBytes += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        const std::string strPath = m_dir.filePath("text.txt").toStdString();
        std::ofstream(strPath, std::ios::binary) << strBytes;
        ASSERT_TRUE(m_buffer.LoadText(strPath.c_str(), LINEEND_DETECT));
    }

    QTemporaryDir m_dir;
    CTextBuffer m_buffer;
    CTextSearch m_search {m_buffer};
};

TEST_F(TextSearchTest, FindsTheAcceptedMatchInEachDirection)
{
    struct Case {
        const char* what;
        std::string text;
        const char* pattern;
        CPoint start;
        uint32_t options;
        bool wrap;
        CPoint found;
        CPoint rangeStart = WHOLE;
        CPoint rangeEnd = WHOLE;
    };
    const Case cases[] = {
        {"forward from the start column on", "ab ab ab", "ab", {1, 0}, 0, false, {3, 0}},
        {"a match at the start column", "ab ab", "ab", {3, 0}, 0, false, {3, 0}},
        {"on the following lines", "x\nyy\nzab", "ab", {1, 0}, 0, false, {1, 2}},
        {"nothing after the start without wrap", "ab\nx", "ab", {1, 0}, 0, false, NONE},
        {"wraps to the range start once", "ab\nx", "ab", {1, 0}, 0, true, {0, 0}},
        {"wrap finds a match before the start on its line", "ab xx", "ab", {2, 0}, 0, true, {0, 0}},
        {"not found anywhere, even with wrap", "abc\ndef", "xyz", {0, 0}, 0, true, NONE},
        {"pattern longer than every line", "ab\nabc", "abcd", {0, 0}, 0, true, NONE},
        {"without match case both sides fold", "ITEM item Item", "Item", {1, 0}, 0, false, {5, 0}},
        {"with match case only the same letters", "ITEM item Item", "Item", {0, 0}, CASE, false, {10, 0}},
        {"folding leaves UTF-8 bytes alone", "\xC3\xA9 \xC3\x89 e", "\xC3\xA9", {1, 0}, 0, true, {0, 0}},
        {"a UTF-8 pattern finds its bytes", "caf\xC3\xA9 CAF\xC3\xA9", "Caf\xC3\xA9", {1, 0}, 0, false, {6, 0}},
        {"folded letters of a long line", std::string(40, 'x') + "NeEdLe" + std::string(40, 'y'), "needle", {0, 0}, 0,
         false, {40, 0}},
        {"a match at the end of a long line", std::string(37, 'x') + "needle", "NEEDLE", {5, 0}, 0, false, {37, 0}},
        {"whole word skips xab for ab", "xab ab", "ab", {0, 0}, WORD, false, {4, 0}},
        {"whole word rejects ab_c", "ab_c", "ab", {0, 0}, WORD, true, NONE},
        {"whole word accepts ab.", "ab.", "ab", {0, 0}, WORD, false, {0, 0}},
        {"whole word aa in aaa: after a rejection the left is not looked at", "aaa", "aa", {0, 0}, WORD, false,
         {1, 0}},
        {"whole word from column 3 of foobar", "foobar", "bar", {3, 0}, WORD, false, {3, 0}},
        {"text after a NUL is never found", std::string("ab\0ab x\nab", 10), "ab", {1, 0}, 0, false, {0, 1}},
        {"text before a NUL is found", std::string("xab\0", 4), "ab", {0, 0}, 0, false, {1, 0}},
        {"empty pattern at the start column", "abc", "", {1, 0}, 0, false, {1, 0}},
        {"empty pattern at the next line with text", "abc\n\nde", "", {3, 0}, 0, false, {0, 2}},
        {"a range whose start is its end", "", "", {0, 0}, 0, true, NONE},
        {"forward starts at the range start", "ab ab ab", "ab", {0, 0}, 0, false, {3, 0}, {2, 0}, {8, 0}},
        {"a match starting before the range end may run past it", "xx ab", "ab", {0, 0}, 0, false, {3, 0}, {0, 0},
         {4, 0}},
        {"a match starting at the range end is outside", "xx ab", "ab", {0, 0}, 0, false, NONE, {0, 0}, {3, 0}},
        {"wrap goes back to the range start", "ab ab\nab", "ab", {0, 1}, 0, true, {3, 0}, {1, 0}, {0, 1}},
        {"backward: the last match before the start", "ab ab ab", "ab", {5, 0}, UP, false, {3, 0}},
        {"backward: not the match at the start", "ab ab", "ab", {3, 0}, UP, false, {0, 0}},
        {"backward: the last match of an earlier line", "ab ab\nxx", "ab", {1, 1}, UP, false, {3, 0}},
        {"backward: matches at 1 and 8 from column 5", "xab xxxxab", "ab", {5, 0}, UP, false, {1, 0}},
        {"backward: wraps to the end once", "ab\nxx ab ab", "ab", {0, 0}, UP, true, {6, 1}},
        {"backward: nothing above without wrap", "xx\nab", "ab", {1, 0}, UP, false, NONE},
        {"backward whole word", "ab xab abc", "ab", {10, 0}, UP | WORD, false, {0, 0}},
        {"backward with case", "ab AB", "AB", {5, 0}, UP | CASE, false, {3, 0}},
        {"backward stops at a NUL", std::string("ab\0ab", 5), "ab", {5, 0}, UP, false, {0, 0}},
        {"backward stays within the range", "ab ab ab", "ab", {8, 0}, UP, true, {3, 0}, {2, 0}, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        CPoint found(-1, -1);
        bool bFound;
        if (c.rangeStart == WHOLE)
            bFound = m_search.FindInText(c.pattern, c.start, c.options, c.wrap, found);
        else
            bFound = m_search.FindInRange(c.pattern, c.start, c.rangeStart, c.rangeEnd, c.options, c.wrap, found);
        EXPECT_EQ(bFound, c.found != NONE);
        EXPECT_EQ(found, c.found);
    }
}

// Stepping backward from each match finds the one before it, so repeated
// presses walk back through every match once and then wrap.
TEST_F(TextSearchTest, BackwardStepsVisitEveryMatchInReverse)
{
    Load("ab xab\nab\n\nab ab");
    const CPoint expected[] = {{3, 3}, {0, 3}, {0, 1}, {4, 0}, {0, 0}, {3, 3}};
    CPoint pos(5, 3);
    for (const CPoint& next : expected) {
        ASSERT_TRUE(m_search.FindInText("ab", pos, UP, true, pos));
        EXPECT_EQ(pos, next);
    }
}

TEST(FindInLineTest, AppliesTheWholeWordRuleToAStoredLine)
{
    EXPECT_EQ(CTextSearch::FindInLine("xab ab", "ab", true), 4);
    EXPECT_EQ(CTextSearch::FindInLine("xab ab", "ab", false), 1);
    EXPECT_EQ(CTextSearch::FindInLine("aaa", "aa", true), 1);
    EXPECT_EQ(CTextSearch::FindInLine("ab_c", "ab", true), -1);
    EXPECT_EQ(CTextSearch::FindInLine("AB", "ab", false), -1);
}

int NaiveFind(const std::string& strLine, const std::string& strPattern, int nFrom, bool bMatchCase)
{
    const auto fold = [bMatchCase](char ch) { return !bMatchCase && ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; };
    for (int i = nFrom; i + int(strPattern.size()) <= int(strLine.size()); ++i) {
        int k = 0;
        while (k < int(strPattern.size()) && fold(strLine[i + k]) == fold(strPattern[k]))
            ++k;
        if (k == int(strPattern.size()))
            return i;
    }
    return -1;
}

// Lines of every length around the sixteen-byte steps, over an alphabet
// with letters of both cases, '@' and '`' (which differ from letters only in
// bit 0x20) and a UTF-8 byte.
TEST(PatternMatcherTest, FindsWhatAPlainComparisonFinds)
{
    const char alphabet[] = {'a', 'A', 'b', 'B', '@', '`', '\xC3'};
    unsigned nSeed = 7;
    const auto next = [&nSeed](int n) {
        nSeed = nSeed * 1103515245u + 12345u;
        return int((nSeed >> 16) % unsigned(n));
    };
    for (int nRound = 0; nRound < 3000; ++nRound) {
        std::string strLine(next(70), ' ');
        for (char& ch : strLine)
            ch = alphabet[next(7)];
        std::string strPattern(1 + next(4), ' ');
        for (char& ch : strPattern)
            ch = alphabet[next(7)];
        const bool bMatchCase = next(2);
        const int nFrom = strLine.empty() ? 0 : next(int(strLine.size()));
        SCOPED_TRACE(strLine + " / " + strPattern);
        EXPECT_EQ(CPatternMatcher(strPattern.c_str(), bMatchCase).FindFrom(strLine.data(), int(strLine.size()), nFrom),
                  NaiveFind(strLine, strPattern, nFrom, bMatchCase));
    }
}

} // namespace
