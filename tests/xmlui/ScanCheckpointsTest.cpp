/*
 * Compares scans resumed from stored checkpoints with scans of the whole line, on random markup
 * that is edited again and again. Each round checks a random visible part and then the end state,
 * edits the line and tells the checkpoints what changed. The same checkpoints live through all
 * rounds for a start state, so one wrongly kept after an edit can show up in a later round.
 */
#include "textview/CLineCheckpoints.h"
#include "xmlui/CXmlScanner.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

// The result has at least n bytes and may be longer, since pieces are not cut. About one pick in
// four is preceded by 150 * 11 = 1650 bytes of plain text.
std::string RandomMarkup(std::mt19937& rng, int n)
{
    static const char* const kPieces[] = {
        "<a x=\"1\">", "text", "</a>", "<!-- note -->", "<!--", "-->", "value", "\"", "\\", "<", ">", " ",
        "id", "version=\"1.0\"", "<?xml ", "CDATA", "\t", "-", "!", "\xC3\xA9", "name\"q\"",
    };
    std::uniform_int_distribution<int> pick(0, int(std::size(kPieces)) - 1);
    std::string s;
    while (int(s.size()) < n) {
        if (rng() % 4 == 0) {
            for (int i = 0; i < 150; ++i)
                s += "plain text ";
        }
        s += kPieces[pick(rng)];
    }
    return s;
}

// Pairs of position and colour can be compared and printed by the test library as a whole.
std::vector<std::pair<int, int>> RunsOf(const CColourRuns& runs)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < runs.Count(); ++i)
        v.emplace_back(runs[i].nCharPos, runs[i].nColourIndex);
    return v;
}

// Long plain stretches let an inserted quote or comment opener reach the next
// checkpoint, so that some checkpoints after an edit no longer hold.
std::string RandomInsert(std::mt19937& rng)
{
    switch (rng() % 4) {
    case 0: return "\"";
    case 1: return "<!--";
    default: return RandomMarkup(rng, 3);
    }
}

// Scans taken up at checkpoints give the runs of the visible bytes and the
// end state that a scan from the line's start gives, also after edits that
// move or drop the checkpoints behind them.
TEST(ScanCheckpoints, ResumedScansMatchScansFromTheLineStart)
{
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 rng(99);
    for (const ScanState start : {ScanState(0), ScanState(CXmlScanner::XS_COMMENT), ScanState(CXmlScanner::XS_STRING)}) {
        std::string line = RandomMarkup(rng, 12 * CLineCheckpoints::kSpacing);
        CLineCheckpoints marks;
        for (int k = 0; k < 60; ++k) {
            const int n = int(line.size());
            // Takes the line by reference, because Replaced() gets the same callback after the
            // edit and has to read the new text.
            const auto scan = [&line](ScanCursor& cursor, int nStop, CColourRuns& runs) {
                CXmlScanner::ScanFrom(cursor, line.data(), int(line.size()), nStop, &runs);
            };
            const int nFirst = std::uniform_int_distribution<int>(0, n)(rng);
            const int nLimit = std::min(n, nFirst + 200);
            SCOPED_TRACE(nFirst);

            CColourRuns whole;
            whole.Reset(nFirst, nLimit);
            const ScanState wholeState = CXmlScanner::ScanLine(start, line.data(), n, &whole);

            const CLineCheckpoints::Scan& mark = marks.ScanAtByte(nFirst, n, start, scan);
            ASSERT_LE(mark.cursor.nPos, nFirst);
            CColourRuns resumed;
            // The run in force at the checkpoint is handed on, since the visible part may begin in
            // the middle of it.
            resumed.Reset(nFirst, nLimit);
            if (mark.bHasRun)
                resumed.Resume(mark.lastRun);
            ScanCursor cursor = mark.cursor;
            const ScanState resumedState = CXmlScanner::ScanFrom(cursor, line.data(), n, n, &resumed);
            EXPECT_EQ(RunsOf(resumed), RunsOf(whole));
            EXPECT_EQ(resumed.WasCut(), whole.WasCut());
            // A cut scan stops after the visible part, so its state is not that of the line's end.
            if (!whole.WasCut()) {
                EXPECT_EQ(resumedState, wholeState);
            }

            const CLineCheckpoints::Scan& last = marks.ScanAtByte(n, n, start, scan);
            CColourRuns tracker;
            // No byte is visible with these limits, so the scan is not cut and runs to the end of
            // the line.
            tracker.Reset(INT_MAX, INT_MAX);
            if (last.bHasRun)
                tracker.Resume(last.lastRun);
            ScanCursor endCursor = last.cursor;
            EXPECT_EQ(CXmlScanner::ScanFrom(endCursor, line.data(), n, n, &tracker),
                      CXmlScanner::ScanLine(start, line.data(), n, nullptr));

            // Edits anywhere, mostly within the line, some cutting it.
            const int x = std::uniform_int_distribution<int>(0, n)(rng);
            // Every tenth round cuts the tail but keeps at least half the line: with n = 1000 and
            // x = 300, 500 bytes stay. Of the others, odd rounds insert and even ones erase up to
            // 5 bytes.
            if (k % 10 == 9) {
                line.resize(size_t(std::max(x, n / 2)));
                marks.ForgetFrom(std::max(x, n / 2));
            } else if (k % 2) {
                const std::string strNew = RandomInsert(rng);
                line.insert(size_t(x), strNew);
                // The line is changed first, then reported as old start, old end and new end:
                // "<!--" inserted at 10 gives 10, 10, 14, and erasing 5 bytes there gives 10, 15,
                // 10.
                marks.Replaced(line.data(), int(line.size()), x, x, x + int(strNew.size()), 4, scan);
            } else {
                const int nTo = std::min(n, x + 5);
                line.erase(size_t(x), size_t(nTo - x));
                marks.Replaced(line.data(), int(line.size()), x, nTo, x, 4, scan);
            }
        }
    }
}

} // namespace
