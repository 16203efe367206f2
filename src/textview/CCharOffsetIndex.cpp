// Character offsets over the whole text for assistive tools, counted lazily
// by blocks of lines.
#include "textview/CCharOffsetIndex.h"

#include "base/CUtf8.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsAscii(char ch)
{
    // Where char is signed, bytes from 0x80 up would be negative and pass the test without the
    // cast.
    return static_cast<unsigned char>(ch) < 0x80;
}

} // namespace

// The text is cut into blocks of lines, each with a unit count that is filled in when a query
// first needs it. The first m_nKnownBlocks blocks are counted and have valid entries in
// m_arrFirstOffsets; entries beyond them may be stale. Queries extend this prefix through
// CountThrough, and OnEdit cuts it back to the edited block while the counts of untouched blocks
// survive. First lines are rebuilt on demand when m_bLinesValid is false.
CCharOffsetIndex::CCharOffsetIndex(const CTextBuffer& buffer) : m_buffer(buffer)
{
    Reset();
}

// Counts UTF-16 code units in UTF-8 bytes: a character above 0xFFFF takes a surrogate pair and
// counts 2, any other 1. A letter, a three-byte character and an emoji of four bytes make 1 + 1 +
// 2 = 4.
int64_t CCharOffsetIndex::UnitsOf(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    int64_t nUnits = 0;
    while (p < end) {
        // Runs of ASCII, the common case, eight bytes at a time.
        uint64_t word;
        // memcpy because p may be unaligned; the mask tests the top bit of all eight bytes,
        // whatever the byte order.
        if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) {
            p += 8;
            nUnits += 8;
            continue;
        }
        const int nLen = CUtf8::CharLength(p, end);
        nUnits += nLen == 4 && CUtf8::Decode(p, nLen) > 0xFFFF ? 2 : 1;
        p += nLen;
    }
    return nUnits;
}

void CCharOffsetIndex::Reset()
{
    m_arrBlocks.clear();
    for (int nLeft = m_buffer.LineCount(); nLeft > 0; nLeft -= kBlockLines)
        m_arrBlocks.push_back({std::min(nLeft, kBlockLines), 0, false});
    // At least one block must exist, or BlockOfLine would have nothing to return.
    if (m_arrBlocks.empty())
        m_arrBlocks.push_back({1, 0, false});
    m_bLinesValid = false;
    m_nKnownBlocks = 0;
    m_nMemoLine = -1;
}

int64_t CCharOffsetIndex::LineUnits(int nLine) const
{
    const std::string_view line(m_buffer.LineChars(nLine), m_buffer.LineLength(nLine));
    // A line break counts as one unit however it is stored, and the last line has none.
    return UnitsOf(line) + (nLine + 1 < m_buffer.LineCount() ? 1 : 0);
}

void CCharOffsetIndex::CountBlock(int nBlock, int nFirstLine)
{
    BLOCK& block = m_arrBlocks[nBlock];
    block.nUnits = 0;
    for (int nLine = nFirstLine; nLine < nFirstLine + block.nLines; ++nLine)
        block.nUnits += LineUnits(nLine);
    block.bCounted = true;
}

// A block grown past twice its size by insertions is split, so that no
// query has to read more than a few blocks' worth of lines.
void CCharOffsetIndex::SplitGrownBlock(int nBlock)
{
    const BLOCK block = m_arrBlocks[nBlock];
    if (block.nLines <= 2 * kBlockLines)
        return;
    // A block of 2 * kBlockLines + 5 lines becomes two full blocks and one of 5. The parts start
    // uncounted, since the old total cannot be divided without reading the lines.
    std::vector<BLOCK> arrParts;
    for (int nLeft = block.nLines; nLeft > 0; nLeft -= kBlockLines)
        arrParts.push_back({std::min(nLeft, kBlockLines), 0, false});
    m_arrBlocks.erase(m_arrBlocks.begin() + nBlock);
    m_arrBlocks.insert(m_arrBlocks.begin() + nBlock, arrParts.begin(), arrParts.end());
    m_bLinesValid = false;
    m_nKnownBlocks = std::min(m_nKnownBlocks, nBlock);
}

void CCharOffsetIndex::UpdateFirstLines()
{
    if (m_bLinesValid)
        return;
    m_arrFirstLines.resize(m_arrBlocks.size());
    int nLine = 0;
    for (size_t i = 0; i < m_arrBlocks.size(); ++i) {
        m_arrFirstLines[i] = nLine;
        nLine += m_arrBlocks[i].nLines;
    }
    m_bLinesValid = true;
}

int64_t CCharOffsetIndex::KnownEnd() const
{
    return m_nKnownBlocks == 0 ? 0 : m_arrFirstOffsets[m_nKnownBlocks - 1] + m_arrBlocks[m_nKnownBlocks - 1].nUnits;
}

void CCharOffsetIndex::CountThrough(int nBlock)
{
    UpdateFirstLines();
    m_arrFirstOffsets.resize(m_arrBlocks.size());
    for (; m_nKnownBlocks <= nBlock; ++m_nKnownBlocks) {
        const int i = m_nKnownBlocks;
        if (!m_arrBlocks[i].bCounted)
            CountBlock(i, m_arrFirstLines[i]);
        // KnownEnd still describes the block before i, because m_nKnownBlocks goes up only
        // afterwards. Blocks of 500 and 700 units thus start at 0 and 500, and the known end
        // becomes 1200.
        m_arrFirstOffsets[i] = KnownEnd();
    }
}

void CCharOffsetIndex::CountPast(int64_t nOffset)
{
    // An offset equal to the known end also counts on, as it belongs to the start of the next
    // block.
    while (!AllKnown() && (m_nKnownBlocks == 0 || KnownEnd() <= nOffset))
        CountThrough(m_nKnownBlocks);
}

int CCharOffsetIndex::BlockOfLine(int nLine, int& nFirstLine)
{
    UpdateFirstLines();
    // Finds the last block whose first line is not after nLine. A line past the end falls into the
    // last block.
    const auto it = std::upper_bound(m_arrFirstLines.begin(), m_arrFirstLines.end(), nLine);
    const int nBlock = static_cast<int>(it - m_arrFirstLines.begin()) - 1;
    nFirstLine = m_arrFirstLines[nBlock];
    return nBlock;
}

int64_t CCharOffsetIndex::Length()
{
    CountThrough(static_cast<int>(m_arrBlocks.size()) - 1);
    return KnownEnd();
}

int64_t CCharOffsetIndex::Clamp(int64_t nOffset)
{
    nOffset = std::max<int64_t>(nOffset, 0);
    CountPast(nOffset);
    // If blocks remain uncounted, CountPast stopped because the known end lies beyond nOffset, so
    // the offset needs no limit.
    return AllKnown() ? std::min(nOffset, KnownEnd()) : nOffset;
}

int CCharOffsetIndex::CountedLines()
{
    UpdateFirstLines();
    return m_nKnownBlocks == 0 ? 0 : m_arrFirstLines[m_nKnownBlocks - 1] + m_arrBlocks[m_nKnownBlocks - 1].nLines;
}

int64_t CCharOffsetIndex::UnitsBefore(int nLine, int nChar)
{
    const char* pChars = m_buffer.LineChars(nLine);
    // Moving right on the same line counts only the new bytes: after a query at byte 100, one at
    // 105 reads five. Another line or a step back starts over from byte 0.
    if (nLine != m_nMemoLine || nChar < m_nMemoChar) {
        m_nMemoLine = nLine;
        m_nMemoChar = 0;
        m_nMemoUnits = 0;
    }
    m_nMemoUnits += UnitsOf(std::string_view(pChars + m_nMemoChar, nChar - m_nMemoChar));
    m_nMemoChar = nChar;
    return m_nMemoUnits;
}

int64_t CCharOffsetIndex::OffsetOf(CPoint pos)
{
    const int nLine = std::clamp(pos.y, 0, m_buffer.LineCount() - 1);
    const int nChar = std::clamp(pos.x, 0, m_buffer.LineLength(nLine));
    int nFirstLine = 0;
    const int nBlock = BlockOfLine(nLine, nFirstLine);
    CountThrough(nBlock);
    // The offset is the block's start, plus the whole lines before nLine in the block, plus the
    // part of nLine itself.
    int64_t nOffset = m_arrFirstOffsets[nBlock];
    for (int n = nFirstLine; n < nLine; ++n)
        nOffset += LineUnits(n);
    return nOffset + UnitsBefore(nLine, nChar);
}

CPoint CCharOffsetIndex::PosAt(int64_t nOffset)
{
    nOffset = Clamp(nOffset);
    const auto known = m_arrFirstOffsets.begin() + m_nKnownBlocks;
    // Searches the known prefix only. Clamp has made at least one block known, and its offset 0 is
    // never above nOffset, so subtracting one is valid.
    const auto it = std::upper_bound(m_arrFirstOffsets.begin(), known, nOffset);
    size_t nBlock = static_cast<size_t>(it - m_arrFirstOffsets.begin()) - 1;
    // Equal offsets belong to the first block that starts there; an empty
    // block cannot hold the position.
    while (nBlock > 0 && m_arrFirstOffsets[nBlock - 1] == m_arrFirstOffsets[nBlock])
        --nBlock;
    int nLine = m_arrFirstLines[nBlock];
    int64_t nLeft = nOffset - m_arrFirstOffsets[nBlock];
    const int nLastLine = m_buffer.LineCount() - 1;
    // For "ab" and its break, 3 units, a rest of 2 stays at the end of "ab" and a rest of 3 goes
    // to the next line. The subtraction uses the units of the line just passed, although nLine has
    // already moved on.
    for (int64_t nUnits; nLine < nLastLine && nLeft >= (nUnits = LineUnits(nLine)); nLeft -= nUnits)
        ++nLine;
    const char* p = m_buffer.LineChars(nLine);
    const char* const end = p + m_buffer.LineLength(nLine);
    const char* const start = p;
    while (p < end && nLeft > 0) {
        const int nLen = CUtf8::CharLength(p, end);
        // An offset in the middle of a surrogate pair takes the rest to -1 and lands behind the
        // character, never inside its bytes.
        nLeft -= nLen == 4 && CUtf8::Decode(p, nLen) > 0xFFFF ? 2 : 1;
        p += nLen;
    }
    return CPoint(static_cast<int>(p - start), nLine);
}

// Edits.

void CCharOffsetIndex::InsertLines(int nLine, int nCount)
{
    int nFirstLine = 0;
    const int nBlock = BlockOfLine(nLine, nFirstLine);
    // The new lines join the block of nLine and its count is left alone, so that OnEdit can
    // correct it by the delta.
    m_arrBlocks[nBlock].nLines += nCount;
    m_bLinesValid = false;
    SplitGrownBlock(nBlock);
}

void CCharOffsetIndex::RemoveLines(int nLine, int nCount)
{
    int nFirstLine = 0;
    int nBlock = BlockOfLine(nLine, nFirstLine);
    while (nCount > 0) {
        BLOCK& block = m_arrBlocks[nBlock];
        const int nTaken = std::min(nCount, nFirstLine + block.nLines - nLine);
        block.nLines -= nTaken;
        block.bCounted = false;
        nCount -= nTaken;
        nFirstLine += block.nLines;
        nLine = nFirstLine;
        if (block.nLines == 0 && m_arrBlocks.size() > 1)
            m_arrBlocks.erase(m_arrBlocks.begin() + nBlock);
        else
            ++nBlock;
    }
    m_bLinesValid = false;
}

// The totals stay exact without recounting when the change's own characters
// can be counted and ASCII stands on both sides of it, so that no character
// around it changes its length.
bool CCharOffsetIndex::KeepsCounts(const CEditHint& hint, const std::string_view* pRemoved, int64_t& nDelta) const
{
    const int nLine = hint.ptFrom.y;
    const char* pChars = m_buffer.LineChars(nLine);
    // A non-ASCII neighbour might be part of a character that the edit splits or completes, which
    // would change units outside the edited range.
    if (hint.ptFrom.x > 0 && !IsAscii(pChars[hint.ptFrom.x - 1]))
        return false;
    const CPoint ptAfter = hint.IsInsertion() ? hint.ptTo : hint.ptFrom;
    const int nAfterLength = m_buffer.LineLength(ptAfter.y);
    if (ptAfter.x < nAfterLength && !IsAscii(m_buffer.LineChars(ptAfter.y)[ptAfter.x]))
        return false;
    if (!hint.IsInsertion()) {
        // Removals across lines are recounted, since RemoveLines has to discard the counts of the
        // blocks it cuts.
        if (!pRemoved || hint.ptFrom.y != hint.ptTo.y)
            return false;
        nDelta = -UnitsOf(*pRemoved);
        return true;
    }
    nDelta = 0;
    for (int n = hint.ptFrom.y; n <= hint.ptTo.y; ++n) {
        const int nStart = n == hint.ptFrom.y ? hint.ptFrom.x : 0;
        const int nEnd = n == hint.ptTo.y ? hint.ptTo.x : m_buffer.LineLength(n);
        // The inserted text is read back from the buffer, one unit per break: "ab", a break and
        // "c" give 2 + 1 + 1 = 4.
        nDelta += UnitsOf(std::string_view(m_buffer.LineChars(n) + nStart, nEnd - nStart)) + (n < hint.ptTo.y);
    }
    return true;
}

// The memo stays where the text before it did not change.
void CCharOffsetIndex::MoveMemo(const CEditHint& hint)
{
    if (m_nMemoLine < hint.ptFrom.y)
        return;
    const int nLineDelta = hint.IsInsertion() ? hint.ptTo.y - hint.ptFrom.y : hint.ptFrom.y - hint.ptTo.y;
    const int nLastTouched = hint.IsInsertion() ? hint.ptFrom.y : hint.ptTo.y;
    if (m_nMemoLine > nLastTouched) {
        m_nMemoLine += nLineDelta;
        return;
    }
    // At the very point of the edit the memo holds only behind an ASCII byte or at the line's
    // start, as new bytes could otherwise continue the character counted last.
    const bool bBefore = m_nMemoLine == hint.ptFrom.y
        && (m_nMemoChar < hint.ptFrom.x
            || (m_nMemoChar == hint.ptFrom.x
                && (m_nMemoChar == 0 || IsAscii(m_buffer.LineChars(m_nMemoLine)[m_nMemoChar - 1]))));
    if (!bBefore)
        m_nMemoLine = -1;
}

// Must run after the buffer has changed and before the next query: the buffer already shows the
// new text while the blocks still describe the old one.
void CCharOffsetIndex::OnEdit(const CEditHint& hint, const std::string_view* pRemoved)
{
    MoveMemo(hint);
    int nFirstLine = 0;
    // Nothing before the edit's first block changes.
    m_nKnownBlocks = std::min(m_nKnownBlocks, BlockOfLine(hint.ptFrom.y, nFirstLine));
    int64_t nDelta = 0;
    const bool bKeep = KeepsCounts(hint, pRemoved, nDelta);
    if (hint.IsInsertion()) {
        if (hint.ptTo.y > hint.ptFrom.y)
            InsertLines(hint.ptFrom.y, hint.ptTo.y - hint.ptFrom.y);
    } else if (hint.ptTo.y > hint.ptFrom.y) {
        RemoveLines(hint.ptFrom.y + 1, hint.ptTo.y - hint.ptFrom.y);
    }
    // Looked up again because the block may have been split or lost lines. A freshly split part is
    // uncounted, so it stays so even when the delta is known.
    BLOCK& block = m_arrBlocks[BlockOfLine(hint.ptFrom.y, nFirstLine)];
    if (bKeep && block.bCounted)
        block.nUnits += nDelta;
    else
        block.bCounted = false;
}
