#include "textbuffer/EditHints.h"

#include <gtest/gtest.h>

namespace {

struct HintCase {
    CPoint ptBefore;
    CPoint ptAfter;
};

TEST(EditHints, InsertMovesOnlyPositionsBehindTheInsertionPoint)
{
    // "a CR LF b" inserted at (2, 0): the text ends at (1, 1).
    const CInsertHint hint(CPoint(2, 0), CPoint(1, 1));
    const HintCase cases[] = {
        {{5, 0}, {4, 1}}, // behind the point: onto the new line
        {{3, 0}, {2, 1}},
        {{2, 0}, {2, 0}}, // exactly at it: stays before the inserted text
        {{0, 0}, {0, 0}},
        {{7, 3}, {7, 4}}, // later lines move down
    };
    for (const HintCase& c : cases) {
        CPoint pt = c.ptBefore;
        hint.AdjustPoint(pt);
        EXPECT_EQ(pt, c.ptAfter) << "from (" << c.ptBefore.x << ", " << c.ptBefore.y << ")";
    }
    const CInsertHint hintBelow(CPoint(0, 4), CPoint(3, 6));
    CPoint ptAbove(9, 2);
    hintBelow.AdjustPoint(ptAbove);
    EXPECT_EQ(ptAbove, CPoint(9, 2));
}

TEST(EditHints, RemoveCollapsesTheRangeAndJoinsItsLastLine)
{
    // From (3, 0) to (0, 2): line 0 keeps three characters, then line 2.
    const CRemoveHint hint(CPoint(3, 0), CPoint(0, 2));
    const HintCase cases[] = {
        {{5, 2}, {8, 0}}, // behind the end on the last line
        {{0, 2}, {3, 0}}, // exactly at the end
        {{1, 1}, {3, 0}}, // strictly inside
        {{1, 0}, {1, 0}}, // before the start
        {{3, 0}, {3, 0}},
        {{6, 0}, {3, 0}}, // after the start on the first line
        {{4, 5}, {4, 3}}, // later lines move up
    };
    for (const HintCase& c : cases) {
        CPoint pt = c.ptBefore;
        hint.AdjustPoint(pt);
        EXPECT_EQ(pt, c.ptAfter) << "from (" << c.ptBefore.x << ", " << c.ptBefore.y << ")";
    }
    const CRemoveHint oneLine(CPoint(2, 1), CPoint(5, 1));
    const HintCase sameLine[] = {{{1, 1}, {1, 1}}, {{4, 1}, {2, 1}}, {{5, 1}, {2, 1}}, {{9, 1}, {6, 1}}, {{9, 0}, {9, 0}}};
    for (const HintCase& c : sameLine) {
        CPoint pt = c.ptBefore;
        oneLine.AdjustPoint(pt);
        EXPECT_EQ(pt, c.ptAfter) << "from (" << c.ptBefore.x << ", " << c.ptBefore.y << ")";
    }
}

} // namespace
