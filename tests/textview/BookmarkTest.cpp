/*
 * Drives the view's bookmarks by keys and menu commands and compares the line flags and the caret
 * that result. Run plays a string of steps on a loaded text, and MarkedLines then collects the
 * flags the buffer holds. One line can carry several numbered bookmarks and a free one, as bits of
 * one value. Line numbers start at 0. A step such as "@5" puts the caret in column 2 while a jump
 * lands in column 0, so the column tells whether a jump took place.
 */
#include "EditTestSupport.h"

#include "platform/CWndView.h"
#include "textbuffer/TextBufferDefs.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QStringList>

#include <map>

namespace {

class BookmarkTest : public EditFixture {
protected:
    // Steps separated by blanks: "@n" puts the caret in column 2 of line n,
    // "#id" runs command id as its menu item would, anything else is a key.
    void Run(const char* pszSteps)
    {
        for (const QString& strStep : QString::fromLatin1(pszSteps).split(' ', Qt::SkipEmptyParts)) {
            if (strStep.startsWith('@'))
                Select(CPoint(2, strStep.mid(1).toInt()), CPoint(2, strStep.mid(1).toInt()));
            else if (strStep.startsWith('#'))
                m_view.OnCmdMsg(strStep.mid(1).toUInt(), CN_COMMAND, nullptr);
            else
                Press(strStep.toLatin1().constData());
        }
    }
    std::map<int, uint32_t> MarkedLines() const
    {
        // Lines without flags are left out, so an empty map means no line is marked, and comparing
        // whole maps also catches a mark left behind on another line.
        std::map<int, uint32_t> mapMarked;
        for (int i = 0; i < m_buffer.LineCount(); ++i)
            if (m_buffer.LineFlags(i))
                mapMarked[i] = m_buffer.LineFlags(i);
        return mapMarked;
    }
    bool Enabled(UINT nID) { return Update(nID).IsEnabled(); }
};

TEST_F(BookmarkTest, KeysSetClearAndVisitBookmarks)
{
    struct Case {
        const char* what;
        const char* steps;
        CPoint caret;
        std::map<int, uint32_t> marked;
    };
    const Case cases[] = {
        {"a numbered bookmark moves to the line set last", "@5 Ctrl+3 @9 Ctrl+3 @2 Alt+3", {0, 9},
         {{9, LINE_BOOKMARK_3}}},
        {"setting it twice on a line removes it", "@5 Ctrl+3 Ctrl+3 @2 Alt+3", {2, 2}, {}},
        {"bookmarks 0 and 9 are the ends of the keys", "@7 Ctrl+0 @8 Ctrl+9 @1 Alt+0", {0, 7},
         {{7, LINE_BOOKMARK_0}, {8, LINE_BOOKMARK_9}}},
        {"clearing the numbered ones leaves the free one", "@4 Ctrl+3 Ctrl+7 Ctrl+F2 @6 Ctrl+1 #37220 @0 Alt+3",
         {2, 0}, {{4, LINE_FREE_BOOKMARK}}},
        {"F2 wraps to the first free bookmark", "@2 Ctrl+F2 @8 Ctrl+F2 F2", {0, 2},
         {{2, LINE_FREE_BOOKMARK}, {8, LINE_FREE_BOOKMARK}}},
        {"Shift+F2 wraps to the last free bookmark", "@2 Ctrl+F2 @8 Ctrl+F2 F2 Shift+F2", {0, 8},
         {{2, LINE_FREE_BOOKMARK}, {8, LINE_FREE_BOOKMARK}}},
        {"F2 from between goes down", "@2 Ctrl+F2 @8 Ctrl+F2 @5 F2", {0, 8},
         {{2, LINE_FREE_BOOKMARK}, {8, LINE_FREE_BOOKMARK}}},
        {"Shift+F2 from between goes up", "@2 Ctrl+F2 @8 Ctrl+F2 @5 Shift+F2", {0, 2},
         {{2, LINE_FREE_BOOKMARK}, {8, LINE_FREE_BOOKMARK}}},
        {"a single free bookmark keeps F2 on its line", "@3 Ctrl+F2 F2", {0, 3}, {{3, LINE_FREE_BOOKMARK}}},
        {"and Shift+F2 too", "@3 Ctrl+F2 Shift+F2", {0, 3}, {{3, LINE_FREE_BOOKMARK}}},
        {"several kinds on one line", "@6 Ctrl+2 Ctrl+5 Ctrl+F2", {2, 6},
         {{6, LINE_BOOKMARK_2 | LINE_BOOKMARK_5 | LINE_FREE_BOOKMARK}}},
        {"Ctrl+Shift+F2 clears only free bookmarks", "@1 Ctrl+F2 Ctrl+4 @7 Ctrl+F2 Ctrl+Shift+F2 F2", {2, 7},
         {{1, LINE_BOOKMARK_4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(NumberedLines(10).c_str());
        Run(c.steps);
        EXPECT_EQ(m_view.CaretPos(), c.caret);
        EXPECT_EQ(MarkedLines(), c.marked);
    }
}

// Joining two lines keeps the bookmarks of the lines whose text stays;
// Enter with only blanks before the caret takes them down with the text.
TEST_F(BookmarkTest, BookmarksFollowTheTextWhenLinesAreJoinedOrSplit)
{
    struct Case {
        const char* what;
        const char* steps;
        std::map<int, uint32_t> marked;
        const char* jump; // a key that should find the bookmark
        CPoint caret;
    };
    const Case cases[] = {
        {"Backspace at a line start joins its bookmark to the line above", "@10 Ctrl+3 Home Backspace",
         {{9, LINE_BOOKMARK_3}}, "Ctrl+Home Alt+3", {0, 9}},
        {"Delete at a line end takes the next line's bookmark", "@10 Ctrl+3 @9 End Del", {{9, LINE_BOOKMARK_3}},
         "Ctrl+Home Alt+3", {0, 9}},
        {"both lines' bookmarks, numbered and free, on the joined line",
         "@9 Ctrl+2 Ctrl+F2 @10 Ctrl+7 Ctrl+F2 Home Backspace",
         {{9, LINE_BOOKMARK_2 | LINE_BOOKMARK_7 | LINE_FREE_BOOKMARK}}, "Ctrl+Home Alt+7", {0, 9}},
        {"a joined numbered bookmark set again moves away", "@10 Ctrl+3 Home Backspace @4 Ctrl+3",
         {{4, LINE_BOOKMARK_3}}, "Ctrl+End Alt+3", {0, 4}},
        {"a whole line deleted takes its bookmark with it", "@10 Ctrl+3 @9 End Shift+Down Shift+End Del", {},
         "", {6, 9}},
        {"Enter at a line start takes the bookmark down", "@10 Ctrl+7 Home Return", {{11, LINE_BOOKMARK_7}},
         "Ctrl+Home Alt+7", {0, 11}},
        {"Enter after the text leaves it on its line", "@10 Ctrl+7 End Return", {{10, LINE_BOOKMARK_7}},
         "Ctrl+Home Alt+7", {0, 10}},
        {"Enter inside the text leaves it on its line", "@10 Ctrl+7 Return", {{10, LINE_BOOKMARK_7}},
         "Ctrl+Home Alt+7", {0, 10}},
        {"undoing the Enter brings the line and its bookmark back", "@10 Ctrl+7 Home Return Ctrl+Z",
         {{10, LINE_BOOKMARK_7}}, "Ctrl+Home Alt+7", {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(NumberedLines(12).c_str());
        Run(c.steps);
        EXPECT_EQ(MarkedLines(), c.marked);
        // The key shows that the bookmark can be found on its new line and is not merely flagged
        // there. Ctrl+Home or Ctrl+End first takes the caret away from that line.
        Run(c.jump);
        EXPECT_EQ(m_view.CaretPos(), c.caret);
    }
    // Blanks before the caret count as the line's start.
    Load("a\n    x\nb");
    Run("@1 Ctrl+5 Return");
    EXPECT_EQ(MarkedLines(), (std::map<int, uint32_t>{{2, LINE_BOOKMARK_5}}));
}

TEST_F(BookmarkTest, AJumpDropsTheSelection)
{
    Load(NumberedLines(10).c_str());
    Run("@2 Ctrl+1 Ctrl+F2 @6 Shift+Down Shift+Down Shift+Right");
    ASSERT_NE(Low(), High());
    Press("Alt+1");
    EXPECT_EQ(Low(), CPoint(0, 2));
    EXPECT_EQ(High(), CPoint(0, 2));
    Run("@6 Shift+Down F2 Shift+Down");
    EXPECT_EQ(Low(), CPoint(0, 2)); // the anchor moved with the caret
    EXPECT_EQ(High(), CPoint(0, 3));
}

TEST_F(BookmarkTest, NextPreviousAndClearAreEnabledOnlyAfterAFreeBookmarkIsSet)
{
    const UINT aFreeCommands[] = {ID_EDIT_NEXT_BOOKMARK, ID_EDIT_PREV_BOOKMARK, ID_EDIT_CLEAR_ALL_BOOKMARKS};
    const auto expectEnabled = [&](bool bEnabled) {
        for (UINT nID : aFreeCommands)
            EXPECT_EQ(Enabled(nID), bEnabled) << nID;
        EXPECT_TRUE(Enabled(ID_EDIT_TOGGLE_BOOKMARK));
    };
    Load(NumberedLines(10).c_str());
    expectEnabled(false);
    Run("@4 Ctrl+5");
    expectEnabled(false);
    Run("Ctrl+F2");
    expectEnabled(true);
    Run("Ctrl+F2"); // the last one off
    expectEnabled(false);
    Run("@1 Ctrl+F2 @3 Ctrl+F2 Ctrl+Shift+F2");
    expectEnabled(false);

    // Removing the marked line by editing leaves the commands enabled, with
    // nowhere to go.
    Run("@5 Ctrl+F2 @4 End Shift+Down Del @8");
    EXPECT_EQ(MarkedLines(), (std::map<int, uint32_t>{{4, LINE_BOOKMARK_5}}));
    expectEnabled(true);
    Run("F2 Shift+F2");
    EXPECT_EQ(m_view.CaretPos(), CPoint(2, 8));

    // A new text starts without.
    Load(NumberedLines(3).c_str());
    expectEnabled(false);
}

// The margin shows a picture on each bookmarked line, and it goes where the
// line goes.
TEST_F(BookmarkTest, MarginPicturesMoveWithTheirLines)
{
    Load(NumberedLines(10).c_str());
    const auto marginRowsWithPictures = [&] {
        m_view.GetWnd()->viewport()->repaint();
        const QImage img = m_view.GetWnd()->viewport()->grab().toImage();
        const QColor margin = CDC::ToQColor(m_view.ColourOf(CI_MARGIN));
        std::vector<int> arrRows;
        for (int nRow = 0; nRow < 8; ++nRow) {
            const int y = nRow * m_view.RowHeight() + m_view.RowHeight() / 2;
            bool bPicture = false;
            for (int x = 0; x < CTextView::MARGIN_WIDTH; ++x)
                bPicture = bPicture || img.pixelColor(x, y) != margin;
            if (bPicture)
                arrRows.push_back(nRow);
        }
        return arrRows;
    };
    Run("@2 Ctrl+4 @5 Ctrl+F2");
    EXPECT_EQ(marginRowsWithPictures(), (std::vector<int>{2, 5}));
    Run("@0 Home Return Return"); // two lines above both
    EXPECT_EQ(marginRowsWithPictures(), (std::vector<int>{4, 7}));
    Run("@3 Home Backspace"); // one line above both
    EXPECT_EQ(marginRowsWithPictures(), (std::vector<int>{3, 6}));
    Run("@0 Alt+4");
    EXPECT_EQ(m_view.CaretPos(), CPoint(0, 3));
    Run("F2");
    EXPECT_EQ(m_view.CaretPos(), CPoint(0, 6));
}

} // namespace
