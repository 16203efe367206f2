/*
 * Tests plain-text searching from the buffer down to the single-line matcher. Tables of
 * hand-written cases fix direction, range, wrapping, whole words and case folding through
 * CTextSearch, with columns and lengths in bytes. The last test instead compares CPatternMatcher
 * with a slow search written here: CharsOf decodes a line into characters with their byte offsets,
 * and NaiveFind compares those one by one. Since both take characters from CUnicode, that test
 * checks the matching and not the decoding or the folding tables.
 */
#include "LoadedBufferTest.h"
#include "base/CUnicode.h"
#include "search/CPatternMatcher.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CASE = SEARCH_MATCH_CASE;
constexpr uint32_t WORD = SEARCH_WHOLE_WORD;
constexpr uint32_t UP = SEARCH_UP;
constexpr CPoint NONE(-1, -1);
// Differs from NONE so that a row's expected "not found" cannot be mistaken for a missing range.
// As the default of both range fields, it sends a row to FindInText instead of FindInRange.
constexpr CPoint WHOLE(-2, -2); // the range is the whole text

class TextSearchTest : public LoadedBufferTest {
protected:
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
    // Whole-word rows depend on where the search stands. In "aaa" the "aa" at 0 is rejected
    // because a letter follows; the search goes on at 1, where the letter to the left no longer
    // counts, and accepts. A range limits where a match starts, not where it ends: in "xx ab" with
    // the range end at 4, the match at 3 is found although it runs to 5, but with the end at 3 it
    // is outside. Going backward, a match at the start column itself does not count, so "ab ab"
    // from 3 gives 0.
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
        {"without case a non-ASCII letter finds its capital", "\xC3\xA9 \xC3\x89 e", "\xC3\xA9", {1, 0}, 0, true,
         {3, 0}},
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
        // Starts out equal to NONE, and the position is compared in failing rows too, so a search
        // that finds nothing must leave it untouched.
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

// Without case both sides are compared by Unicode's simple case folding,
// whole characters; a match may differ in length from the pattern, and a
// byte that is not UTF-8 matches only itself.
TEST_F(TextSearchTest, ComparesCharactersOfEveryScript)
{
    struct Case {
        const char* what;
        std::string line;
        const char* pattern;
        uint32_t options;
        int found; // -1: none
        int length;
    };
    // The length is that of the text found, not of the pattern: "k" is one byte, yet the Kelvin
    // sign it finds takes three. After a rejected match the search moves on by a whole character:
    // in three two-byte letters the pair at 0 is followed by a letter, so the next try is at 2 and
    // gives length 4. A lone continuation byte is found at 3 and not at 1, where the same byte is
    // the second half of a character.
    const Case cases[] = {
        {"MUELLER finds Mueller", "Herr M\xC3\xBCller", "M\xC3\x9CLLER", 0, 5, 7},
        {"with case it does not", "Herr M\xC3\xBCller", "M\xC3\x9CLLER", CASE, -1, 0},
        {"CAFE finds Cafe", "le Caf\xC3\xA9", "CAF\xC3\x89", 0, 3, 5},
        {"small finds capital beyond Latin", "\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", 0, 0, 6},
        {"final sigma folds to sigma", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82",
         0, 0, 10},
        {"a Kelvin sign is found by k, longer than it", "5 \xE2\x84\xAA!", "k", 0, 2, 3},
        {"a long s is found by s", "Kla\xC5\xBF", "KLAS", 0, 0, 5},
        {"k finds k on a line with other characters", "\xC3\xA9 k", "K", 0, 3, 1},
        {"sharp s is found by capital sharp s", "Stra\xC3\x9F" "e", "STRA\xE1\xBA\x9E" "E", 0, 0, 7},
        {"simple folding: ss does not find sharp s", "Stra\xC3\x9F" "e", "strasse", 0, -1, 0},
        {"whole word: ller is inside Mueller", "M\xC3\xBCller", "ller", WORD, -1, 0},
        {"whole word: letters beyond ASCII are word characters", "\xC3\xA9t\xC3\xA9 t", "t", WORD, 6, 1},
        {"whole word: a symbol beyond ASCII is not", "\xE2\x82\xAC" "ab\xE2\x82\xAC", "AB", WORD, 3, 2},
        {"whole word after a passed-over match of two bytes", "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\x89\xC3\x89", WORD,
         2, 4},
        {"a byte that is not UTF-8 is not the letter", "M\xFCller", "M\xC3\xBCller", 0, -1, 0},
        {"nor is the letter that byte", "M\xC3\xBCller", "M\xFCller", 0, -1, 0},
        {"that byte finds itself", "x M\xFCller", "m\xFCLLER", 0, 2, 6},
        {"a lone continuation byte is not found inside a character", "\xC3\xBC \xBC", "\xBC", CASE, 3, 1},
        {"nor without case", "\xC3\xBC \xBC", "\xBC", 0, 3, 1},
        {"a long line, past sixteen-byte steps", std::string(40, 'x') + "M\xC3\x9CLLER" + std::string(30, 'y'),
         "m\xC3\xBCller", 0, 40, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.line);
        CPoint found(-1, -1);
        int nLength = 0;
        const bool bFound = m_search.FindInText(c.pattern, CPoint(0, 0), c.options, false, found, &nLength);
        EXPECT_EQ(bFound, c.found >= 0);
        // Position and length have a meaning only after a match, so failing rows check the result
        // alone.
        if (bFound) {
            EXPECT_EQ(found, CPoint(c.found, 0));
            EXPECT_EQ(nLength, c.length);
        }
    }
}

// Stepping backward from each match finds the one before it, so repeated
// presses walk back through every match once and then wrap.
TEST_F(TextSearchTest, BackwardStepsVisitEveryMatchInReverse)
{
    Load("ab xab\nab\n\nab ab");
    const CPoint expected[] = {{3, 3}, {0, 3}, {0, 1}, {4, 0}, {0, 0}, {3, 3}};
    // The end of the last line, behind every match, so the first step back finds the match at
    // column 3 of that line.
    CPoint pos(5, 3);
    for (const CPoint& next : expected) {
        // The match found becomes the next start. As a backward search leaves out a match at its
        // start, each step makes progress; the sixth has nothing before (0, 0) and wraps to the
        // last match again.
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
    // There is no option for case here: the letters must be the same.
    EXPECT_EQ(CTextSearch::FindInLine("AB", "ab", false), -1);
}

// Every character of a line with its first byte, decoded from the start.
std::vector<std::pair<int, char32_t>> CharsOf(const std::string& strLine, bool bFold)
{
    std::vector<std::pair<int, char32_t>> arrChars;
    const char* p = strLine.data();
    // Moves on by the decoded length, so the offsets recorded are the first bytes of characters
    // and never lie inside one.
    for (int i = 0; i < int(strLine.size());) {
        int nLen;
        const char32_t ch = CUnicode::CharAt(p + i, p + strLine.size(), nLen);
        // Only the character is folded. The offset stays that of the unfolded line, so match
        // lengths come out right even where a folded letter has another length.
        arrChars.emplace_back(i, bFold ? CUnicode::SimpleFold(ch) : ch);
        i += nLen;
    }
    return arrChars;
}

// The first place at or after nFrom where the pattern's characters stand,
// compared one by one; its start and length, or -1.
std::pair<int, int> NaiveFind(const std::string& strLine, const std::string& strPattern, int nFrom, bool bMatchCase)
{
    const auto arrLine = CharsOf(strLine, !bMatchCase);
    const auto arrPattern = CharsOf(strPattern, !bMatchCase);
    for (size_t i = 0; i < arrLine.size(); ++i) {
        // The second condition keeps arrLine[i + k] within bounds in the loop below: with four
        // characters in the line and two in the pattern, i = 3 is skipped.
        if (arrLine[i].first < nFrom || i + arrPattern.size() > arrLine.size())
            continue;
        size_t k = 0;
        while (k < arrPattern.size() && arrLine[i + k].second == arrPattern[k].second)
            ++k;
        if (k == arrPattern.size()) {
            // A match ends where the next character begins, or at the line's end if none follows.
            // For "k" in "5 ", a Kelvin sign and "!", the match starts at byte 2 and the "!"
            // stands at 5, which gives length 3.
            const int nEnd = i + k < arrLine.size() ? arrLine[i + k].first : int(strLine.size());
            return {arrLine[i].first, nEnd - arrLine[i].first};
        }
    }
    return {-1, 0};
}

// Lines of every length around the sixteen-byte steps, over letters of both
// cases, '@' and '`' (which differ from letters only in bit 0x20), letters
// of two and three bytes whose capitals differ in length, and bytes that are
// not UTF-8 (a lone lead byte, a lone continuation byte).
TEST(PatternMatcherTest, FindsWhatAPlainComparisonFinds)
{
    // Pieces can join: the lone lead byte followed by the lone continuation byte makes a whole
    // two-byte letter. The characters of a line are therefore known only after decoding it, not
    // from the pieces drawn.
    const char* const alphabet[] = {"a", "A", "k", "K", "\xE2\x84\xAA", "s", "\xC5\xBF", "\xC3\xBC", "\xC3\x9C",
                                    "@", "`", "\xC3", "\xBC", "b"};
    const int nLetters = int(std::size(alphabet));
    // A fixed seed makes every run draw the same lines, so a failing round can be repeated.
    unsigned nSeed = 7;
    const auto next = [&nSeed](int n) {
        nSeed = nSeed * 1103515245u + 12345u;
        // Takes the upper bits, since the low bits of such a generator repeat after very few
        // steps. The result lies in 0 to n - 1, and n must not be 0.
        return int((nSeed >> 16) % unsigned(n));
    };
    for (int nRound = 0; nRound < 6000; ++nRound) {
        std::string strLine;
        // Draws 0 to 49 pieces of one to three bytes, so empty lines occur as well as lines of
        // several sixteen-byte steps.
        for (int n = next(50); n > 0; --n)
            strLine += alphabet[next(nLetters)];
        std::string strPattern;
        // One to four pieces, so the pattern is never empty.
        for (int n = 1 + next(4); n > 0; --n)
            strPattern += alphabet[next(nLetters)];
        const bool bMatchCase = next(2);
        const auto arrStarts = CharsOf(strLine, false);
        // The search starts at the first byte of some character, never in the middle of one. An
        // empty line has none to choose from, and next(0) would divide by zero.
        const int nFrom = arrStarts.empty() ? 0 : arrStarts[next(int(arrStarts.size()))].first;
        SCOPED_TRACE(strLine + " / " + strPattern + (bMatchCase ? " / case" : ""));
        int nMatchLen = 0;
        const int nFound = CPatternMatcher(strPattern.c_str(), bMatchCase)
                               .FindFrom(strLine.data(), int(strLine.size()), nFrom, nMatchLen);
        const std::pair<int, int> expected = NaiveFind(strLine, strPattern, nFrom, bMatchCase);
        EXPECT_EQ(nFound, expected.first);
        // Without a match the length has no meaning, and only the -1 is compared.
        if (nFound >= 0) {
            EXPECT_EQ(nMatchLen, expected.second);
        }
    }
}

} // namespace
