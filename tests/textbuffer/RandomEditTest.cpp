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
        const std::string strJoined = arrLines[ptFrom.y].substr(0, ptFrom.x) + arrLines[ptTo.y].substr(ptTo.x);
        arrLines.erase(arrLines.begin() + ptFrom.y + 1, arrLines.begin() + ptTo.y + 1);
        arrLines[ptFrom.y] = strJoined;
    }
};

// Where a kept position belongs after a change, worked out on offsets.
long AdjustedAfterInsert(long nOffset, long nAt, long nLen) { return nOffset > nAt ? nOffset + nLen : nOffset; }

long AdjustedAfterRemove(long nOffset, long nFrom, long nTo)
{
    if (nOffset <= nFrom)
        return nOffset;
    return nOffset >= nTo ? nOffset - (nTo - nFrom) : nFrom;
}

std::string RandomText(std::mt19937& rng)
{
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

        std::vector<Lines_t> arrSnapshots{model.arrLines};
        for (int nGroup = 0; nGroup < 150; ++nGroup) {
            buffer.OpenStepGroup(false);
            for (unsigned nOps = 1 + rng() % 3; nOps > 0; --nOps) {
                const long nLength = model.Offset(CPoint(static_cast<int>(model.arrLines.back().size()),
                                                         static_cast<int>(model.arrLines.size()) - 1));
                const long nFrom = static_cast<long>(rng() % (nLength + 1));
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

} // namespace
