#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CEditHint;
class CTextBuffer;

// Character offsets into a buffer's whole text as assistive tools count
// them: UTF-16 units of the characters the view shows, lines joined by one
// "\n". Lines are kept in blocks whose totals are counted when a query first
// needs them and forgotten when an edit touches them, so an edit costs a few
// steps and a query what it reads; nothing is copied. A query counts only
// the blocks up to the place it asks about: the offset of a line near the
// top is known without reading the rest of a big text.
class CCharOffsetIndex {
public:
    explicit CCharOffsetIndex(const CTextBuffer& buffer);

    // The whole text was replaced.
    void Reset();
    // Follows an edit the buffer has just made. pRemoved, when known, is the
    // text a removal took out, which keeps the totals counted.
    void OnEdit(const CEditHint& hint, const std::string_view* pRemoved = nullptr);

    int64_t Length();
    // nOffset, or the text's length when it lies beyond: counts only up to
    // nOffset.
    int64_t Clamp(int64_t nOffset);
    int64_t OffsetOf(CPoint pos);
    // The position of a character offset, clamped to the text.
    CPoint PosAt(int64_t nOffset);

    // UTF-16 units of the characters of the bytes; a sequence cut by the
    // range's end counts as its single bytes.
    static int64_t UnitsOf(std::string_view bytes);

    // Lines at the start of the text whose offsets are known.
    int CountedLines();

private:
    static constexpr int kBlockLines = 1024;
    struct BLOCK {
        int nLines;
        int64_t nUnits; // lines and their "\n", the text's last line without one
        bool bCounted;
    };

    int BlockOfLine(int nLine, int& nFirstLine);
    void CountBlock(int nBlock, int nFirstLine);
    void UpdateFirstLines();
    // Counts the blocks up to nBlock, so that their first offsets are known.
    void CountThrough(int nBlock);
    // Counts blocks until one ends beyond nOffset or none is left.
    void CountPast(int64_t nOffset);
    int64_t KnownEnd() const;
    bool AllKnown() const { return m_nKnownBlocks == static_cast<int>(m_arrBlocks.size()); }
    void SplitGrownBlock(int nBlock);
    int64_t LineUnits(int nLine) const;
    int64_t UnitsBefore(int nLine, int nChar);
    void InsertLines(int nLine, int nCount);
    void RemoveLines(int nLine, int nCount);
    void MoveMemo(const CEditHint& hint);
    bool KeepsCounts(const CEditHint& hint, const std::string_view* pRemoved, int64_t& nDelta) const;

    const CTextBuffer& m_buffer;
    std::vector<BLOCK> m_arrBlocks;
    // First line of each block, valid while its flag is, and first offset
    // of the first m_nKnownBlocks blocks, which are all counted.
    std::vector<int> m_arrFirstLines;
    std::vector<int64_t> m_arrFirstOffsets;
    bool m_bLinesValid = false;
    int m_nKnownBlocks = 0;
    // The last position measured within its line, so that a caret moving
    // along a long line counts only the characters it passes.
    int m_nMemoLine = -1;
    int m_nMemoChar = 0;
    int64_t m_nMemoUnits = 0;
};
