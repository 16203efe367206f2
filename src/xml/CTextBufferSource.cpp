// A buffer's lines as the reader's input, without a copy of the whole text.

#include "xml/CTextBufferSource.h"

#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "xml/ShortBytes.h"

#include <algorithm>
#include <cstring>

namespace {

// Counts 16 bytes at a time: on an ordinary text this count is all that
// looking for line feeds within lines costs the parse.
size_t CountLineFeeds(const char* p, size_t n)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    size_t nCount = 0;
    size_t i = 0;
    while (n - i >= sizeof(Bytes)) {
        // Each byte lane counts up to 255 before the lanes are added up.
        Bytes lanes = {};
        for (const size_t nEnd = std::min(n - (sizeof(Bytes) - 1), i + 255 * sizeof(Bytes)); i < nEnd;
             i += sizeof(Bytes)) {
            lanes -= reinterpret_cast<Bytes>(LoadUnaligned<Bytes>(p + i) == '\n');
        }
        for (size_t k = 0; k < sizeof(Bytes); ++k)
            nCount += lanes[k];
    }
    for (; i < n; ++i)
        nCount += p[i] == '\n';
    return nCount;
}

} // namespace

CTextBufferSource::CTextBufferSource(const CTextBuffer& buffer)
    : m_buffer(buffer), m_docLineEnd(buffer.LineEndText())
{
}

// The last line has none.
std::string_view CTextBufferSource::LineEndOf(int nLine) const
{
    if (nLine + 1 >= m_buffer.LineCount())
        return {};
    return LineEndTextIn(m_buffer.LineFlags(nLine), m_docLineEnd);
}

// Hands the next nMax bytes (fewer at the end) to piece, a run at a time:
// piece(bytes done so far, run, its length, the line's index when the run
// is a part of that line's characters, or -1 when it is a part of a line end).
template <class Piece> size_t CTextBufferSource::Walk(CURSOR& cursor, size_t nMax, Piece piece) const
{
    const int nLines = m_buffer.LineCount();
    size_t nDone = 0;
    while (nDone < nMax && cursor.nLine < nLines) {
        const size_t nLength = m_buffer.LineLength(cursor.nLine);
        const std::string_view lineEnd = LineEndOf(cursor.nLine);
        const size_t nTotal = nLength + lineEnd.size();
        const bool bChars = cursor.nOffset < nLength;
        const char* pSource = bChars ? m_buffer.LineChars(cursor.nLine) + cursor.nOffset
                                     : lineEnd.data() + (cursor.nOffset - nLength);
        const size_t nCount = std::min((bChars ? nLength : nTotal) - cursor.nOffset, nMax - nDone);
        piece(nDone, pSource, nCount, bChars ? cursor.nLine : -1);
        nDone += nCount;
        cursor.nOffset += nCount;
        if (cursor.nOffset == nTotal) {
            ++cursor.nLine;
            cursor.nOffset = 0;
        }
    }
    return nDone;
}

size_t CTextBufferSource::Read(char* pBuffer, size_t nMax)
{
    const CURSOR start = m_cursor;
    const size_t nRead = Walk(m_cursor, nMax, [pBuffer](size_t nDone, const char* pSource, size_t nCount, int) {
        // A line end is a byte or two: not worth a library call each line.
        CopyShort(pBuffer + nDone, pSource, nCount);
    });
    if (CountLineFeeds(pBuffer, nRead) != LineEndFeedsBefore(m_cursor) - LineEndFeedsBefore(start))
        AddLineFeedsWithinLines(start, nRead);
    return nRead;
}

// Every style's line end holds one line feed; the last line has none.
size_t CTextBufferSource::LineEndFeedsBefore(const CURSOR& cursor) const
{
    if (cursor.nLine == m_buffer.LineCount())
        return static_cast<size_t>(cursor.nLine - 1);
    const size_t nFeed = LineEndOf(cursor.nLine).find('\n');
    const bool bFeedRead =
        nFeed != std::string_view::npos && cursor.nOffset > m_buffer.LineLength(cursor.nLine) + nFeed;
    return static_cast<size_t>(cursor.nLine) + (bFeedRead ? 1 : 0);
}

// The bytes read from cursor on held more line feeds than their line ends.
void CTextBufferSource::AddLineFeedsWithinLines(CURSOR cursor, size_t nCount)
{
    Walk(cursor, nCount, [this](size_t, const char* pSource, size_t nLength, int nLine) {
        if (nLine < 0)
            return;
        const char* pEnd = pSource + nLength;
        for (const char* p = pSource; (p = static_cast<const char*>(std::memchr(p, '\n', pEnd - p))) != nullptr; ++p)
            m_lineFeeds.Add(nLine + 1);
    });
}

int CTextBufferSource::LineCount() const
{
    return m_buffer.LineCount();
}

bool CTextBufferSource::IsDecodedText() const
{
    return m_buffer.Encoding().IsConverted();
}

// Columns after a line feed within a line go on from the line's start, in
// bytes, as the reader counts a tag's column.
void CTextBufferSource::MapPosition(int& nLine, int& nColumn)
{
    if (nLine < 1)
        return;
    int nPart = 0;
    nLine = m_lineFeeds.LineOf(nLine, nPart);
    if (nPart > 0 && nLine <= m_buffer.LineCount())
        nColumn += static_cast<int>(BytesBeforePart(nLine - 1, nPart));
}

// The bytes of line nLine up to and with its nPart-th line feed. Positions
// come in text order, so the search goes on from the last part found.
size_t CTextBufferSource::BytesBeforePart(int nLine, int nPart)
{
    if (m_lastPart.nLine != nLine || m_lastPart.nPart > nPart)
        m_lastPart = {nLine, 0, 0};
    const char* pChars = m_buffer.LineChars(nLine);
    const char* pEnd = pChars + m_buffer.LineLength(nLine);
    for (; m_lastPart.nPart < nPart; ++m_lastPart.nPart) {
        const char* pFeed = static_cast<const char*>(
            std::memchr(pChars + m_lastPart.nBytes, '\n', static_cast<size_t>(pEnd - pChars) - m_lastPart.nBytes));
        if (!pFeed)
            break;
        m_lastPart.nBytes = static_cast<size_t>(pFeed - pChars) + 1;
    }
    return m_lastPart.nBytes;
}

size_t CTextBufferSource::Length() const
{
    size_t nLength = 0;
    for (int i = 0; i < m_buffer.LineCount(); ++i)
        nLength += m_buffer.LineLength(i) + LineEndOf(i).size();
    return nLength;
}
