/*
 * Applies seeded random edits to a text buffer and to a plain vector of strings, and expects both
 * to hold the same lines. The model turns random offsets into points for the buffer calls, and in
 * the first test also says where the view's kept positions should have moved. Each step group adds
 * a copy of the model's lines to a list of snapshots, which undo then walks backwards and redo
 * forwards. The seeds are fixed, so adding or reordering a draw from the generator changes the
 * edits that follow.
 */
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Lines_t = std::vector<std::string>;

// A plain model of the text: lines in a vector, positions as offsets into the
// text with one unit per line break.
struct CModel {
    Lines_t arrLines;

    long Offset(CPoint pt) const
    {
        long nOffset = 0;
        for (int i = 0; i < pt.y; ++i)
            nOffset += static_cast<long>(arrLines[i].size()) + 1;
        return nOffset + pt.x;
    }
    CPoint PointAt(long nOffset) const
    {
        int y = 0;
        while (nOffset > static_cast<long>(arrLines[y].size())) {
            nOffset -= static_cast<long>(arrLines[y].size()) + 1;
            ++y;
        }
        return CPoint(static_cast<int>(nOffset), y);
    }
    // CR and CR LF break a line; a lone LF is a character.
    CPoint Insert(CPoint pt, const std::string& strText)
    {
        // One segment exists from the start, so text without a break, even empty text, still has a
        // first and a last piece. A break at the end leaves an empty last one.
        Lines_t arrSegments(1);
        for (size_t i = 0; i < strText.size(); ++i) {
            if (strText[i] != '\r') {
                arrSegments.back() += strText[i];
                continue;
            }
            if (i + 1 < strText.size() && strText[i + 1] == '\n')
                ++i;
            arrSegments.emplace_back();
        }
        const std::string strTail = arrLines[pt.y].substr(pt.x);
        arrLines[pt.y].resize(pt.x);
        arrLines[pt.y] += arrSegments[0];
        arrLines.insert(arrLines.begin() + pt.y + 1, arrSegments.begin() + 1, arrSegments.end());
        const int nEndLine = pt.y + static_cast<int>(arrSegments.size()) - 1;
        const CPoint ptEnd(static_cast<int>(arrLines[nEndLine].size()), nEndLine);
        arrLines[nEndLine] += strTail;
        return ptEnd;
    }
    void Remove(CPoint ptFrom, CPoint ptTo)
    {
        // Built before the erase, which drops the line the second half comes from. Within one line
        // the erased range is empty and only the characters between the columns go. ptFrom must
        // not lie after ptTo.
        const std::string strJoined = arrLines[ptFrom.y].substr(0, ptFrom.x) + arrLines[ptTo.y].substr(ptTo.x);
        arrLines.erase(arrLines.begin() + ptFrom.y + 1, arrLines.begin() + ptTo.y + 1);
        arrLines[ptFrom.y] = strJoined;
    }
};

// Where a kept position belongs after a change, worked out on offsets.
long AdjustedAfterInsert(long nOffset, long nAt, long nLen) { return nOffset > nAt ? nOffset + nLen : nOffset; }

// A position inside the removed range falls back to its start. Removing offsets 5 to 8 takes 10 to
// 7 and 6 to 5, while 5 stays.
long AdjustedAfterRemove(long nOffset, long nFrom, long nTo)
{
    if (nOffset <= nFrom)
        return nOffset;
    return nOffset >= nTo ? nOffset - (nTo - nFrom) : nFrom;
}

std::string RandomText(std::mt19937& rng)
{
    // A "\r" piece directly before a "\n" piece makes one CR LF break. No piece holds a NUL, since
    // the text reaches the buffer as a C string.
    static const char* const s_arrPieces[] = {"a", "b", "<x>", " ", "\r", "\n", "\r\n", "\t"};
    std::string strText;
    for (unsigned n = rng() % 5; n > 0; --n)
        strText += s_arrPieces[rng() % 8];
    return strText;
}

// An LF file whose lines hold CR and NUL bytes, so undo must restore them exactly.
std::string RandomFile(std::mt19937& rng)
{
    const char arrBytes[] = {'a', 'b', 'c', ' ', '\r', '\0', '\n', '\xe9'};
    std::string strFile = "start\n";
    for (int i = 0; i < 300; ++i)
        strFile += arrBytes[rng() % sizeof(arrBytes)];
    return strFile;
}

TEST(RandomEdits, TextAndKeptPositionsFollowAModelAndUndoRedoRestoreEveryGroup)
{
    for (unsigned nSeed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(nSeed);
        std::mt19937 rng(nSeed);
        CTextBuffer buffer;
        LoadBytes(buffer, RandomFile(rng), LINEEND_LF);
        CModel model{Lines(buffer)};
        CRecordingView view;
        buffer.AttachView(&view);
        for (int i = 0; i < 6; ++i)
            view.arrKept.push_back(model.PointAt(rng() % (model.Offset(CPoint(0, model.arrLines.size() - 1)) + 1)));

        // Entry 0 is the loaded text, and entry i the text after group i.
        std::vector<Lines_t> arrSnapshots{model.arrLines};
        for (int nGroup = 0; nGroup < 150; ++nGroup) {
            buffer.OpenStepGroup(false);
            for (unsigned nOps = 1 + rng() % 3; nOps > 0; --nOps) {
                const long nLength = model.Offset(CPoint(static_cast<int>(model.arrLines.back().size()),
                                                         static_cast<int>(model.arrLines.size()) - 1));
                const long nFrom = static_cast<long>(rng() % (nLength + 1));
                // Taken before the edit, because the kept points and the model's lines agree only
                // until one of them changes.
                std::vector<long> arrExpected;
                for (const CPoint& pt : view.arrKept)
                    arrExpected.push_back(model.Offset(pt));
                if (rng() % 2) {
                    const std::string strText = RandomText(rng);
                    const CPoint pt = model.PointAt(nFrom);
                    int nEndLine = 0;
                    int nEndChar = 0;
                    ASSERT_TRUE(buffer.InsertString(nullptr, pt.y, pt.x, strText.c_str(), nEndLine, nEndChar, EA_TYPING));
                    const CPoint ptEnd = model.Insert(pt, strText);
                    ASSERT_EQ(CPoint(nEndChar, nEndLine), ptEnd);
                    // The length is the distance between two model offsets, not strText.size():
                    // "a\r\nb" is 4 bytes but 3 units, as its break counts once.
                    for (long& nOffset : arrExpected)
                        nOffset = AdjustedAfterInsert(nOffset, nFrom, model.Offset(ptEnd) - nFrom);
                } else {
                    const long nTo = std::min(nLength, nFrom + static_cast<long>(rng() % 12));
                    const CPoint ptFrom = model.PointAt(nFrom);
                    const CPoint ptTo = model.PointAt(nTo);
                    ASSERT_TRUE(buffer.RemoveRange(nullptr, ptFrom.y, ptFrom.x, ptTo.y, ptTo.x, EA_DELETE));
                    model.Remove(ptFrom, ptTo);
                    for (long& nOffset : arrExpected)
                        nOffset = AdjustedAfterRemove(nOffset, nFrom, nTo);
                }
                ASSERT_EQ(Lines(buffer), model.arrLines);
                for (size_t k = 0; k < arrExpected.size(); ++k)
                    ASSERT_EQ(view.arrKept[k], model.PointAt(arrExpected[k])) << "kept position " << k;
            }
            buffer.CloseStepGroup(nullptr);
            arrSnapshots.push_back(model.arrLines);
        }

        CPoint ptCaret;
        // Expects one undo step per group, even where a group's random edits changed nothing, such
        // as an empty insert.
        for (size_t i = arrSnapshots.size() - 1; i > 0; --i) {
            ASSERT_TRUE(buffer.HasUndo());
            buffer.UndoGroup(ptCaret);
            ASSERT_EQ(Lines(buffer), arrSnapshots[i - 1]) << "after undoing group " << i;
        }
        EXPECT_FALSE(buffer.HasUndo());
        for (size_t i = 1; i < arrSnapshots.size(); ++i) {
            ASSERT_TRUE(buffer.HasRedo());
            buffer.RedoGroup(ptCaret);
            ASSERT_EQ(Lines(buffer), arrSnapshots[i]) << "after redoing group " << i;
        }
        EXPECT_FALSE(buffer.HasRedo());
    }
}

// Re-indenting moves loaded lines down into the bytes before them (line
// ends, erased indentation, lines removed or moved out): no edit may write
// over bytes that another line, or the undo history, still reads.
TEST(RandomEdits, EditsAtLineStartsOfALoadedFileFollowAModelAndUndoRestoresThem)
{
    for (unsigned nSeed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(nSeed);
        std::mt19937 rng(nSeed);
        std::string strFile;
        for (int i = 0; i < 200; ++i)
            strFile += std::string(rng() % 6, " \t"[rng() % 2]) + std::string(rng() % 8, 'a' + i % 26) + "\r\n";
        CTextBuffer buffer;
        LoadBytes(buffer, strFile, LINEEND_CRLF);
        CModel model{Lines(buffer)};
        std::vector<Lines_t> arrSnapshots{model.arrLines};
        for (int nGroup = 0; nGroup < 400; ++nGroup) {
            const int y = static_cast<int>(rng() % model.arrLines.size());
            const int nLast = static_cast<int>(model.arrLines.size()) - 1;
            int nEndLine = 0;
            int nEndChar = 0;
            buffer.OpenStepGroup(false);
            switch (rng() % 4) {
            case 0: { // re-indent, often wider than before
                const std::string& strLine = model.arrLines[y];
                // A line that is empty or holds only spaces and tabs has no other character to
                // find, so its whole length is the indentation. For "\t\tab" k is 2.
                const int k = static_cast<int>(strLine.find_first_not_of(" \t") == std::string::npos
                                                   ? strLine.size()
                                                   : strLine.find_first_not_of(" \t"));
                ASSERT_TRUE(buffer.RemoveRange(nullptr, y, 0, y, k, EA_DELETE));
                model.Remove(CPoint(0, y), CPoint(k, y));
                const std::string strIndent(rng() % 12, ' ');
                ASSERT_TRUE(buffer.InsertString(nullptr, y, 0, strIndent.c_str(), nEndLine, nEndChar, EA_TYPING));
                model.Insert(CPoint(0, y), strIndent);
                break;
            }
            case 1: { // whole lines go
                // The range ends at the start of line nTo, so that line survives and the model
                // never runs out of lines. When nTo equals y, nothing is removed.
                const int nTo = std::min(nLast, y + static_cast<int>(rng() % 4));
                ASSERT_TRUE(buffer.RemoveRange(nullptr, y, 0, nTo, 0, EA_DELETE));
                model.Remove(CPoint(0, y), CPoint(0, nTo));
                break;
            }
            case 2: // new lines come
                // Line "ab" becomes "new" and "\tab": its old text moves to the next line, behind
                // a tab.
                ASSERT_TRUE(buffer.InsertString(nullptr, y, 0, "new\r\n\t", nEndLine, nEndChar, EA_TYPING));
                model.Insert(CPoint(0, y), "new\r\n\t");
                break;
            default: { // typing inside a line, or emptying it
                const int x = static_cast<int>(rng() % (model.arrLines[y].size() + 1));
                if (rng() % 2) {
                    ASSERT_TRUE(buffer.InsertString(nullptr, y, x, "xyz", nEndLine, nEndChar, EA_TYPING));
                    model.Insert(CPoint(x, y), "xyz");
                } else {
                    // Only the characters go, not the line break, so the line stays as an empty
                    // one.
                    const int nLen = static_cast<int>(model.arrLines[y].size());
                    ASSERT_TRUE(buffer.RemoveRange(nullptr, y, 0, y, nLen, EA_DELETE));
                    model.Remove(CPoint(0, y), CPoint(nLen, y));
                }
            }
            }
            buffer.CloseStepGroup(nullptr);
            ASSERT_EQ(Lines(buffer), model.arrLines) << "group " << nGroup;
            arrSnapshots.push_back(model.arrLines);
        }
        CPoint ptCaret;
        for (size_t i = arrSnapshots.size() - 1; i > 0; --i) {
            ASSERT_TRUE(buffer.UndoGroup(ptCaret));
            ASSERT_EQ(Lines(buffer), arrSnapshots[i - 1]) << "after undoing group " << i;
        }
        for (size_t i = 1; i < arrSnapshots.size(); ++i) {
            ASSERT_TRUE(buffer.RedoGroup(ptCaret));
            ASSERT_EQ(Lines(buffer), arrSnapshots[i]) << "after redoing group " << i;
        }
    }
}

} // namespace
