/*
 * Runs regular expressions over loaded text at three levels: FindInText on a single line, the
 * matcher's compile errors, and Replace All through a session. Every table row loads its own text,
 * so a row does not depend on what an earlier one left in the buffer. Columns and lengths count
 * bytes of UTF-8 while the expression sees characters, so one matched character can have length 3.
 * An expression that does not compile simply finds nothing; the reason has to be asked for
 * separately.
 */
#include "LoadedBufferTest.h"
#include "search/CRegexMatcher.h"
#include "search/CReplaceSession.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t RE = SEARCH_REGEX;

using RegexSearchTest = LoadedBufferTest;

// Matching within one line: groups, matches of no characters, case, whole
// words, bytes that are not UTF-8, and expressions that do not compile.
TEST_F(RegexSearchTest, MatchesWithinALine)
{
    struct Case {
        const char* what;
        // A std::string with an explicit length, because a plain literal would end at the NUL that
        // one row puts inside its line.
        std::string line;
        const char* pattern;
        uint32_t options;
        int from;
        int found; // -1: none
        int length;
    };
    // Two rows show how a search goes on after a match it may not use. In "cat concat cat" from
    // column 1, the cat at 7 ends concat and is rejected, so the one at 11 is found. For x* on
    // "abc" from column 1, the empty match at 1 is ruled out by the option, and the next is the
    // empty one at 2.
    const Case cases[] = {
        {"a class and a quantifier", "id=42;", "[0-9]+", RE, 0, 3, 2},
        {"groups make one match", "a=1 b=22", "(\\w)=(\\d+)", RE, 1, 4, 4},
        {"without case", "<Price>", "<price>", RE, 0, 0, 7},
        {"with case", "<Price> <price>", "<price>", RE | SEARCH_MATCH_CASE, 0, 8, 7},
        {"without case beyond ASCII", "M\xC3\xBCller", "m\xC3\x9Cller", RE, 0, 0, 7},
        {"\\w knows every script", "-\xD0\xB4\xD0\xB0-", "\\w+", RE, 0, 1, 4},
        {"whole word passes over a match inside a word", "cat concat cat", "cat", RE | SEARCH_WHOLE_WORD, 1, 11, 3},
        {"^ is the line's start, not the search's", "abab", "^ab", RE, 1, -1, 0},
        {"a match of no characters", "abc", "x*", RE, 1, 1, 0},
        {"not one at the start when asked", "abc", "x*", RE | SEARCH_NOT_EMPTY_AT_START, 1, 2, 0},
        {"the end of the line", "abc", "$", RE, 0, 3, 0},
        {"bytes that are not UTF-8 do not stop the search", "\xFF\xFE" "abc", "b", RE, 0, 3, 1},
        {"\\xFC is the character, not the byte", "x\xFC \xC3\xBC", "\\xFC", RE, 0, 3, 2},
        {"a byte that is not UTF-8 is no character", "\xFFx", ".x", RE, 0, -1, 0},
        {". is a whole character", "\xE2\x82\xAC", "^.$", RE, 0, 0, 3},
        {"a match passed over at the line's end ends the search", "ab", "$", RE | SEARCH_WHOLE_WORD, 0, -1, 0},
        {"text after a NUL is not searched", std::string("ab\0cd", 5), "cd", RE, 0, -1, 0},
        {"an expression that does not compile finds nothing", "a(b", "a(b", RE, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.line);
        CPoint found(-1, -1);
        int nLength = -1;
        const bool bFound
            = CTextSearch(m_buffer).FindInText(c.pattern, CPoint(c.from, 0), c.options, false, found, &nLength);
        EXPECT_EQ(bFound, c.found >= 0);
        if (bFound) {
            EXPECT_EQ(found, CPoint(c.found, 0));
            EXPECT_EQ(nLength, c.length);
        }
    }
}

TEST_F(RegexSearchTest, AnExpressionThatDoesNotCompileSaysWhyAndWhere)
{
    const CRegexMatcher regex("ab(c", false);
    EXPECT_FALSE(regex.IsValid());
    EXPECT_EQ(regex.ErrorText(), "missing closing parenthesis at offset 4");
    std::string strError;
    // The pattern is three bytes but two characters, so offset 2 is its end counted in characters,
    // just as 4 is the end of "ab(c".
    EXPECT_EQ(CTextSearch::MakeMatcher("\xC3\xBC[", SEARCH_REGEX, &strError), nullptr);
    EXPECT_EQ(strError, "missing terminating ] for character class at offset 2");
}

// Replace All with groups in the replacement ends also for matches of no
// characters, each of which moves on by one character.
TEST_F(RegexSearchTest, ReplaceAllExpandsGroupsAndEnds)
{
    struct Case {
        const char* what;
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    };
    // In "abc" the expression x* matches nothing at columns 0, 1, 2 and 3, the end included, which
    // gives four dashes around three letters.
    const Case cases[] = {
        {"groups swapped", "a=1 b=22", "(\\w)=(\\d+)", "$2:$1", "1:a 22:b"},
        {"the whole match and a dollar", "x1", "\\d", "[$0$$]", "x[1$]"},
        {"a group that took no part is empty", "ab", "(x)?b", "<$1>", "a<>"},
        {"matches of no characters", "abc", "x*", "-", "-a-b-c-"},
        {"an empty line", "a\n\nb", "^$", "E", "a\nE\nb"},
        {"a replacement holding the match", "aa", "a", "aa", "aaaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        CReplaceSession session(m_buffer, nullptr);
        session.OpenAt(CPoint(0, 0));
        session.SetSearch(c.pattern, c.replacement, SEARCH_REGEX | SEARCH_MATCH_CASE, false);
        ASSERT_EQ(session.PatternError(), "");
        // False means the run reached its end; true would mean the step had stopped it.
        EXPECT_FALSE(session.ReplaceAll([] { return true; }));
        EXPECT_EQ(Text(), c.result);
    }
}

} // namespace
