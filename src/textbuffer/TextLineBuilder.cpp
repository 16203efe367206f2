// Building the lines of a new text from pieces, beside the text it replaces.

#include "textbuffer/TextLineBuilder.h"

#include "textbuffer/LargeBlock.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

// Pieces of the current line gather at the end of m_strBatch, or in a block of their own once the
// line passes kLongLine. EndLine gives a finished line its place in m_arrLines at once, but the
// bytes of short lines arrive only when FlushBatch copies a whole batch. MoveLine just notes a
// kept line, and Finish fetches it right before swapping the tables, so the old text stays intact
// until then. The reserve covers a batch just short of kBatchBytes plus one line of kLongLine, so
// m_strBatch need not reallocate.
CTextLineBuilder::CTextLineBuilder(size_t nLinesExpected)
{
    m_arrLines.reserve(nLinesExpected);
    m_strBatch.reserve(kBatchBytes + kLongLine);
}

CTextLineBuilder::~CTextLineBuilder()
{
    FreeLongLine();
}

void CTextLineBuilder::FreeLongLine() noexcept
{
    if (m_pchLong)
        CLargeBlock::Free(m_pchLong, m_nLongCapacity);
    m_pchLong = nullptr;
    m_nLongLength = 0;
    m_nLongCapacity = 0;
}

void CTextLineBuilder::Append(const char* pch, size_t nLen)
{
    if (nLen == 0)
        return;
    // Checked before anything changes, so a refused piece leaves the line as it was.
    if (LineLength() + nLen > static_cast<size_t>(TEXTLINE::kMaxLength))
        throw std::length_error("line too long");
    if (!m_pchLong && LineLength() + nLen > kLongLine)
        StartLongLine(nLen);
    if (m_pchLong) {
        GrowLongLine(nLen);
        std::memcpy(m_pchLong + m_nLongLength, pch, nLen);
        m_nLongLength += nLen;
        return;
    }
    m_strBatch.append(pch, nLen);
}

// The line leaves the batch for a block of its own, which grows by
// remapping from then on.
void CTextLineBuilder::StartLongLine(size_t nMore)
{
    const size_t nLength = LineLength();
    // The extra kLongLine leaves room for later pieces: a line of 1,048,570 bytes that gets 10
    // more receives CapacityFor(2,097,156) = 2,097,168. The cap keeps the cast and the rounding
    // within an int.
    m_nLongCapacity = static_cast<size_t>(TEXTLINE::CapacityFor(static_cast<int>(std::min(
        nLength + nMore + kLongLine, static_cast<size_t>(TEXTLINE::kMaxLength)))));
    m_pchLong = static_cast<char*>(CLargeBlock::Allocate(m_nLongCapacity));
    std::memcpy(m_pchLong, m_strBatch.data() + m_nLineStart, nLength);
    m_nLongLength = nLength;
    m_strBatch.resize(m_nLineStart);
}

void CTextLineBuilder::GrowLongLine(size_t nMore)
{
    const size_t nNeeded = m_nLongLength + nMore;
    // Equality grows too, since a line's capacity has to stay above its length.
    if (nNeeded < m_nLongCapacity)
        return;
    const size_t nCapacity = static_cast<size_t>(TEXTLINE::CapacityFor(
        static_cast<int>(std::min(std::max(nNeeded, m_nLongCapacity * 2), static_cast<size_t>(TEXTLINE::kMaxLength)))));
    m_pchLong = static_cast<char*>(CLargeBlock::Grow(m_pchLong, m_nLongCapacity, nCapacity));
    m_nLongCapacity = nCapacity;
}

void CTextLineBuilder::EndLine(uint32_t dwEndBits)
{
    m_dwFlags |= dwEndBits;
    if (m_pchLong) {
        m_arrLines.emplace_back();
        TEXTLINE& line = m_arrLines.back();
        line.pchText = m_pchLong;
        line.nTextLen = static_cast<int>(m_nLongLength);
        line.nAllocLen = static_cast<int>(m_nLongCapacity);
        line.bOwnsText = true;
        line.dwLineFlags = m_dwFlags;
        // The table's line owns the block now; a pointer left here would be freed again by the
        // destructor.
        m_pchLong = nullptr;
        m_nLongLength = 0;
        m_nLongCapacity = 0;
    } else {
        // Its place now, its bytes at the next flush.
        m_arrLines.emplace_back().dwLineFlags = m_dwFlags;
        m_arrBatched.push_back({m_arrLines.size() - 1, m_strBatch.size()});
        m_nLineStart = m_strBatch.size();
        if (m_strBatch.size() >= kBatchBytes)
            FlushBatch();
    }
    m_dwFlags = 0;
}

void CTextLineBuilder::MoveLine(size_t nSource, uint32_t dwFlags)
{
    m_arrLines.emplace_back().dwLineFlags = m_dwFlags | dwFlags;
    m_arrMoved.push_back({m_arrLines.size() - 1, nSource});
    m_dwFlags = 0;
}

// The lines of the batch that have ended go into one shared block; a line
// still being built keeps its bytes in the batch.
void CTextLineBuilder::FlushBatch()
{
    if (m_arrBatched.empty())
        return;
    m_arrTexts.clear();
    size_t nStart = 0;
    for (const BATCHED& batched : m_arrBatched) {
        // Ends of 2, 2 and 5 give the ranges [0,2), [2,2) and [2,5), the second an empty line. The
        // views point into m_strBatch, which must not change until MakeShared has copied them.
        m_arrTexts.emplace_back(m_strBatch.data() + nStart, batched.nEnd - nStart);
        nStart = batched.nEnd;
    }
    m_arrMade.clear();
    TEXTLINE::MakeShared(m_arrTexts, m_arrMade);
    for (size_t i = 0; i < m_arrMade.size(); ++i) {
        TEXTLINE& place = m_arrLines[m_arrBatched[i].nLine];
        const uint32_t dwFlags = place.dwLineFlags;
        place = std::move(m_arrMade[i]);
        // The move overwrote the flags that EndLine had stored in the place.
        place.dwLineFlags = dwFlags;
    }
    m_strBatch.erase(0, nStart);
    m_arrBatched.clear();
    m_nLineStart = 0;
}

void CTextLineBuilder::Finish(TextLineTable& arrLines)
{
    // Needed even right after a line break: a text that ends in one gets its empty last line here.
    EndLine(0);
    FlushBatch();
    for (const MOVED& moved : m_arrMoved) {
        TEXTLINE& place = m_arrLines[moved.nLine];
        const uint32_t dwFlags = place.dwLineFlags;
        place = std::move(arrLines[moved.nSource]);
        place.dwLineFlags = dwFlags;
    }
    arrLines.swap(m_arrLines);
}
