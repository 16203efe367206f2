#include "xml/CTextBufferSource.h"

#include "textbuffer/CTextBuffer.h"

#include <algorithm>
#include <cstring>

CTextBufferSource::CTextBufferSource(const CTextBuffer& buffer)
    : m_buffer(buffer), m_strLineEnd(buffer.LineEndText())
{
}

size_t CTextBufferSource::Read(char* pBuffer, size_t nMax)
{
    const int nLines = m_buffer.LineCount();
    size_t nRead = 0;
    while (nRead < nMax && m_nLine < nLines) {
        const size_t nLength = m_buffer.LineLength(m_nLine);
        // No line end follows the last line.
        const size_t nTotal = nLength + (m_nLine + 1 < nLines ? m_strLineEnd.size() : 0);
        const char* pSource = m_nOffset < nLength ? m_buffer.LineChars(m_nLine) + m_nOffset
                                                  : m_strLineEnd.data() + (m_nOffset - nLength);
        const size_t nPart = m_nOffset < nLength ? nLength - m_nOffset : nTotal - m_nOffset;
        const size_t nCount = std::min(nPart, nMax - nRead);
        std::memcpy(pBuffer + nRead, pSource, nCount);
        nRead += nCount;
        m_nOffset += nCount;
        if (m_nOffset == nTotal) {
            ++m_nLine;
            m_nOffset = 0;
        }
    }
    return nRead;
}
