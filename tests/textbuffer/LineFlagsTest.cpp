/*
 * Checks how line flags are set, moved, cleared and searched, and which notifications the views
 * get. Each test loads eight one-character lines, so a line's text equals its index. Views are
 * attached after the setup, so they record just the change under test.
 */
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> EightLines() { return {"0", "1", "2", "3", "4", "5", "6", "7"}; }

// Keeps the hint bits and the line of each change, in the order of arrival, so that a test can
// compare them with one list.
std::vector<std::pair<uint32_t, int>> Notified(const CRecordingView& view)
{
    std::vector<std::pair<uint32_t, int>> arrNotified;
    for (const CRecordingView::Change& change : view.arrChanges)
        arrNotified.emplace_back(change.dwHints, change.nLine);
    return arrNotified;
}

TEST(LineFlags, NumberedBookmarkMovesToTheNewLine)
{
    CTextBuffer buffer;
    SetLines(buffer, EightLines());
    buffer.ChangeLineFlag(2, LINE_BOOKMARK_3, true, true);
    CRecordingView view;
    buffer.AttachView(&view);
    buffer.ChangeLineFlag(5, LINE_BOOKMARK_3, true, true);
    EXPECT_EQ(buffer.LineFlags(2), 0u);
    EXPECT_EQ(buffer.LineFlags(5), LINE_BOOKMARK_3);
    // The line that loses the bookmark is announced first, then the one that gains it.
    EXPECT_EQ(Notified(view), (std::vector<std::pair<uint32_t, int>>{{0x300, 2}, {0x300, 5}}));
    EXPECT_EQ(buffer.LineWithMark(LINE_BOOKMARK_3), 5);

    buffer.ChangeLineFlag(5, LINE_BOOKMARK_3, true, true); // no change, nobody told
    EXPECT_EQ(view.arrChanges.size(), 2u);
}

TEST(LineFlags, ClearingWithoutALineClearsWhereverTheBitIs)
{
    CTextBuffer buffer;
    SetLines(buffer, EightLines());
    buffer.ChangeLineFlag(4, LINE_BOOKMARK_3, true, true);
    // The last argument is false here because several lines may carry a free bookmark at once;
    // with true, a mark leaves its former line.
    buffer.ChangeLineFlag(4, LINE_FREE_BOOKMARK, true, false);
    CRecordingView view;
    buffer.AttachView(&view);
    buffer.ChangeLineFlag(-1, LINE_BOOKMARK_3, false, true);
    EXPECT_EQ(buffer.LineFlags(4), LINE_FREE_BOOKMARK);
    EXPECT_EQ(Notified(view), (std::vector<std::pair<uint32_t, int>>{{0x300, 4}}));
    buffer.ChangeLineFlag(-1, LINE_BOOKMARK_3, false, true); // nobody carries it any more
    EXPECT_EQ(view.arrChanges.size(), 1u);
}

TEST(LineFlags, MaskOfNoneOrSeveralBitsIsIgnored)
{
    CTextBuffer buffer;
    SetLines(buffer, EightLines());
    buffer.ChangeLineFlag(1, LINE_BOOKMARK_1, true, true);
    // The whole call is dropped, so BOOKMARK_2 is not set although the line exists and its other
    // bit is already on.
    buffer.ChangeLineFlag(1, LINE_BOOKMARK_1 | LINE_BOOKMARK_2, true, true);
    buffer.ChangeLineFlag(1, 0, true, true);
    EXPECT_EQ(buffer.LineFlags(1), LINE_BOOKMARK_1);
    EXPECT_EQ(buffer.LineWithMark(LINE_BOOKMARK_1 | LINE_BOOKMARK_2), -1);
    EXPECT_EQ(buffer.LineWithMark(0), -1);
    // Unlike LineWithMark, this search accepts several bits and finds a line that carries just one
    // of them.
    EXPECT_EQ(buffer.FindFlaggedLine(LINE_BOOKMARK_1 | LINE_BOOKMARK_2), 1);
}

TEST(LineFlags, FreeBookmarkSearchesWrapAroundOnce)
{
    const struct {
        std::vector<int> arrMarked;
        int nFrom;
        int nNext;
        int nPrev;
    } cases[] = {
        {{2, 5}, 0, 2, 5}, {{2, 5}, 2, 5, 5}, {{2, 5}, 3, 5, 2}, {{2, 5}, 5, 2, 2},
        {{2, 5}, 7, 2, 5}, {{3}, 3, 3, 3},    {{}, 4, -1, -1},
    };
    // The starting line comes last in both directions: with marks on 2 and 5, a search from 2
    // gives 5 either way, and a single mark on 3 is found again from 3. Without marks the result
    // is -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFrom);
        CTextBuffer buffer;
        SetLines(buffer, EightLines());
        for (int nLine : c.arrMarked)
            buffer.ChangeLineFlag(nLine, LINE_FREE_BOOKMARK, true, false);
        EXPECT_EQ(buffer.NextFreeBookmark(c.nFrom), c.nNext);
        EXPECT_EQ(buffer.PrevFreeBookmark(c.nFrom), c.nPrev);
    }
}

} // namespace
