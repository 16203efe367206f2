/*
 * Checks how a replace session moves through a text: which match is current after each action,
 * which matches lie within its scope, and where the next action goes on. A row opens the session
 * at a point or over a range, sets the search, runs its steps in order and then compares both the
 * text and the current match. The order counts, because Replace acts on a match that an earlier
 * step found. One session serves all rows of the table, so opening it and setting the search must
 * leave nothing of the row before.
 */
#include "LoadedBufferTest.h"
#include "search/CReplaceSession.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr CPoint NONE(-1, -1);

// The session over a buffer alone: no view, no dialog.
class ReplaceSessionTest : public LoadedBufferTest {
protected:
    CPoint Current() const { return m_session.HaveMatch() ? m_session.MatchStart() : NONE; }

    // Refers to the base class's buffer, which is constructed before it and destroyed after it.
    CReplaceSession m_session {m_buffer, nullptr};
};

TEST_F(ReplaceSessionTest, StepsFindAndReplaceWithinTheirScope)
{
    enum Step { FIND, REPLACE, ALL };
    struct Case {
        const char* what;
        const char* text;
        CPoint rangeStart; // NONE: opened at rangeEnd without a range
        CPoint rangeEnd;
        const char* pattern;
        const char* replacement;
        std::vector<Step> steps;
        const char* result;
        CPoint current; // the match current after the last step
        uint32_t options = 0;
    };
    // The range end has to move with the text. With the range 0 to 11 and "abc" becoming "12345",
    // each replacement adds two columns: the third match then starts at 12, which only an end
    // moved to 15 still covers, and the fourth at 18 lies behind the final end, 17. With "-" the
    // end shrinks to 5, so the fourth match, now at 6, stays.
    const Case cases[] = {
        {"find next finds overlapping matches", "aaaa", NONE, {0, 0}, "aa", "b", {FIND, FIND, FIND}, "aaaa", {2, 0}},
        {"no wrap after the last match", "ab ab", NONE, {1, 0}, "ab", "x", {FIND, FIND}, "ab ab", NONE},
        {"after a failure the search starts at the top", "ab ab", NONE, {1, 0}, "ab", "x", {FIND, FIND, FIND},
         "ab ab", {0, 0}},
        {"the first replace only finds", "x ab ab", NONE, {0, 0}, "ab", "c", {REPLACE}, "x ab ab", {2, 0}},
        {"replace replaces and finds the next", "x ab ab", NONE, {0, 0}, "ab", "c", {REPLACE, REPLACE}, "x c ab",
         {4, 0}},
        {"replace all goes from the start point to the end", "ab ab\nab", NONE, {1, 0}, "ab", "c", {ALL},
         "ab c\nc", NONE},
        {"a replacement holding the pattern is not matched again", "ab ab", NONE, {0, 0}, "ab", "abab", {ALL},
         "abab abab", NONE},
        {"the range end follows longer replacements", "abc abc abc abc", {0, 0}, {11, 0}, "abc", "12345", {ALL},
         "12345 12345 12345 abc", NONE},
        {"the range end follows shorter replacements", "abc abc abc abc", {0, 0}, {11, 0}, "abc", "-", {ALL},
         "- - - abc", NONE},
        {"a match starting before the range end is replaced", "abc abc", {0, 0}, {5, 0}, "abc", "x", {ALL}, "x x",
         NONE},
        {"matches before the range start stay", "abc abc abc", {4, 0}, {11, 0}, "abc", "x", {ALL}, "abc x x", NONE},
        {"whole word and case apply", "Ab ab abc", NONE, {0, 0}, "ab", "x", {ALL}, "Ab x abc", NONE,
         SEARCH_WHOLE_WORD | SEARCH_MATCH_CASE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        const bool bInRange = c.rangeStart != NONE;
        if (bInRange)
            m_session.OpenInRange(c.rangeStart, c.rangeEnd);
        else
            m_session.OpenAt(c.rangeEnd);
        m_session.SetSearch(c.pattern, c.replacement, c.options, bInRange);
        for (Step step : c.steps) {
            if (step == FIND)
                m_session.FindNext();
            else if (step == REPLACE)
                m_session.Replace();
            else
                m_session.ReplaceAll([] { return true; });
        }
        EXPECT_EQ(Text(), c.result);
        EXPECT_EQ(Current(), c.current);
    }
}

// The step is asked before every replacement; when it says stop, the match
// it was asked about stays current and unreplaced.
TEST_F(ReplaceSessionTest, ReplaceAllAsksTheStepBeforeEachReplacement)
{
    Load("ab ab\nab ab");
    m_session.OpenAt(CPoint(0, 0));
    m_session.SetSearch("ab", "c", 0, false);
    int nSteps = 0;
    // The step answers yes twice and no the third time, so the first line is replaced and the
    // match at the start of the second is left current.
    EXPECT_TRUE(m_session.ReplaceAll([&nSteps] { return ++nSteps < 3; }));
    EXPECT_EQ(nSteps, 3);
    EXPECT_EQ(Text(), "c c\nab ab");
    EXPECT_EQ(Current(), CPoint(0, 1));
    // The second run goes on from the match left current, so that one is replaced too and not
    // passed over.
    EXPECT_FALSE(m_session.ReplaceAll([] { return true; }));
    EXPECT_EQ(Text(), "c c\nc c");
    EXPECT_TRUE(m_session.HasReplaced());
    EXPECT_EQ(m_session.ReplacedStart(), CPoint(2, 1));
}

} // namespace
