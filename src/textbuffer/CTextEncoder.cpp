// Encoding the UTF-8 text into a file's encoding as it is saved, a piece at a
// time.

#include "textbuffer/CTextEncoder.h"

#include <cerrno>

namespace {

constexpr size_t kOutPiece = size_t(64) << 10;

} // namespace

CTextEncoder::CTextEncoder(const std::string& strEncoding, const WriteFunc& fnWrite)
    : m_pEncoder(OpenTextConverter(strEncoding.c_str(), "UTF-8")), m_fnWrite(fnWrite), m_strOut(kOutPiece, '\0')
{
}

bool CTextEncoder::Write(const char* pch, size_t nLen)
{
    if (!m_pEncoder)
        return false;
    // The character cut off last time is completed a byte at a time.
    while (!m_strCarry.empty() && nLen > 0) {
        m_strCarry += *pch++;
        --nLen;
        const char* pIn = m_strCarry.data();
        size_t nIn = m_strCarry.size();
        if (!Encode(pIn, nIn, false))
            return false;
        if (nIn == 0)
            m_strCarry.clear();
    }
    if (!m_strCarry.empty())
        return true;
    if (!Encode(pch, nLen, false))
        return false;
    m_strCarry.assign(pch, nLen);
    return true;
}

bool CTextEncoder::Finish()
{
    const char* pIn = m_strCarry.data();
    size_t nIn = m_strCarry.size();
    return m_pEncoder && Encode(pIn, nIn, true);
}

// Leaves in nIn only a character that the input ends inside of.
bool CTextEncoder::Encode(const char*& pIn, size_t& nIn, bool bLast)
{
    for (;;) {
        char* pOut = m_strOut.data();
        size_t nOut = m_strOut.size();
        const size_t nBefore = nIn;
        int nError = m_pEncoder->Convert(pIn, nIn, pOut, nOut);
        if (bLast && (nError == 0 || nError == EINVAL) && nIn == 0)
            nError = m_pEncoder->Finish(pOut, nOut);
        else if (bLast && nError == EINVAL)
            nError = EILSEQ;
        m_nTaken += nBefore - nIn;
        if (!Flush(pOut))
            return false;
        if (nError == E2BIG)
            continue;
        if (nError == EILSEQ) {
            m_nUnencodable = static_cast<long long>(m_nTaken);
            return false;
        }
        return true;
    }
}

bool CTextEncoder::Flush(char* pOut)
{
    const size_t nLen = static_cast<size_t>(pOut - m_strOut.data());
    return nLen == 0 || m_fnWrite(m_strOut.data(), nLen);
}
