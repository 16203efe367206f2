// Decoding a file's bytes into UTF-8 as they are read, only where encoding back
// gives the same bytes.

#include "textbuffer/CTextDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Room for the text encoded back, compared with the bytes a piece at a time.
constexpr size_t kCheckPiece = size_t(64) << 10;

} // namespace

CTextDecoder::CTextDecoder(const std::string& strEncoding)
    : m_strEncoding(strEncoding), m_pDecoder(OpenTextConverter("UTF-8", strEncoding.c_str()))
{
    if (m_pDecoder && !m_pDecoder->RoundTrips()) {
        m_pEncoder = OpenTextConverter(strEncoding.c_str(), "UTF-8");
        if (!m_pEncoder)
            m_pDecoder.reset(); // what cannot be checked is not decoded
    }
}

bool CTextDecoder::Decode(const char* pch, size_t nLen, bool bLast, CLargeBytes& text, size_t& nText)
{
    // The character cut off last time is completed a byte at a time.
    while (!m_strCarry.empty() && nLen > 0) {
        m_strCarry += *pch++;
        --nLen;
        const char* pIn = m_strCarry.data();
        size_t nIn = m_strCarry.size();
        if (!Convert(pIn, nIn, bLast && nLen == 0, text, nText))
            return FailAfterCheck(text, nText);
        const size_t nUsed = m_strCarry.size() - nIn;
        if (m_pEncoder)
            m_strHeld.append(m_strCarry, 0, nUsed);
        m_strCarry.erase(0, nUsed);
    }
    if (!m_strCarry.empty()) {
        if (bLast) {
            Fail(true, m_nTaken, static_cast<unsigned char>(m_strCarry[0]));
            return FailAfterCheck(text, nText);
        }
        return true;
    }
    const char* pIn = pch;
    size_t nIn = nLen;
    const bool bConverted = Convert(pIn, nIn, bLast, text, nText);
    m_strCarry.assign(pIn, nIn);
    if (!m_pEncoder)
        return bConverted;
    m_pPiece = pch;
    m_nPieceTaken = static_cast<size_t>(pIn - pch);
    m_nPieceMatched = 0;
    if (!bConverted)
        return FailAfterCheck(text, nText);
    if (!EncodeBack(text, nText, bLast))
        return false;
    HoldUnmatched();
    return true;
}

// After a byte that does not decode, the text before it is checked still:
// where it would not encode back the same, that comes first.
bool CTextDecoder::FailAfterCheck(const CLargeBytes& text, size_t nText)
{
    if (m_pEncoder)
        EncodeBack(text, nText, false);
    return false;
}

std::string CTextDecoder::FailureReason(size_t nLine) const
{
    if (!IsOpen())
        return "Shown as bytes: the encoding " + m_strEncoding + " is not known";
    const std::string strLine = std::to_string(nLine + 1);
    if (!m_bInvalid)
        return "Shown as bytes: the text would not be saved as the same " + m_strEncoding + " bytes (line " +
               strLine + ")";
    char szByte[8];
    std::snprintf(szByte, sizeof szByte, "0x%02X", m_chFailed);
    return "Shown as bytes: byte " + std::string(szByte) + " at line " + strLine + " is not valid " + m_strEncoding;
}

// Decodes as far as the input goes, leaving in nIn only a character that
// it ends inside of (unless bLast).
bool CTextDecoder::Convert(const char*& pIn, size_t& nIn, bool bLast, CLargeBytes& text, size_t& nText)
{
    for (;;) {
        char* pOut = text.data() + nText;
        size_t nOut = text.size() - nText;
        const char* const pFrom = pIn;
        int nError = m_pDecoder->Convert(pIn, nIn, pOut, nOut);
        const bool bFinishing = bLast && nError == 0;
        if (bFinishing)
            nError = m_pDecoder->Finish(pOut, nOut);
        m_nTaken += static_cast<size_t>(pIn - pFrom);
        nText = static_cast<size_t>(pOut - text.data());
        if (nError == E2BIG) {
            text.resize(std::max(text.size() * 2, kCheckPiece));
            continue;
        }
        if (nError == 0 || (nError == EINVAL && !bLast))
            return true;
        return Fail(true, m_nTaken, nIn > 0 ? static_cast<unsigned char>(*pIn) : 0);
    }
}

// Encodes the text decoded since last time and matches it with the bytes.
bool CTextDecoder::EncodeBack(const CLargeBytes& text, size_t nText, bool bLast)
{
    const char* pIn = text.data() + m_nTextEncoded;
    size_t nIn = nText - m_nTextEncoded;
    std::string& strOut = m_strEncoded;
    strOut.resize(kCheckPiece);
    for (;;) {
        char* pOut = strOut.data();
        size_t nOut = strOut.size();
        int nError = m_pEncoder->Convert(pIn, nIn, pOut, nOut);
        if (nError == EINVAL && !bLast)
            nError = 0; // the rest of the character comes with the next piece
        const bool bFinishing = bLast && nError == 0;
        if (bFinishing)
            nError = m_pEncoder->Finish(pOut, nOut);
        m_nTextEncoded = static_cast<size_t>(pIn - text.data());
        if (!Match(strOut.data(), strOut.size() - nOut) || (nError != 0 && nError != E2BIG))
            return Fail(false, m_nMatched);
        if (nError == E2BIG)
            continue;
        const bool bAllMatched = m_nHeldMatched == m_strHeld.size() && m_nPieceMatched == m_nPieceTaken;
        return !bFinishing || bAllMatched || Fail(false, m_nMatched);
    }
}

// Matches bytes encoded back with the next bytes taken: false at the first
// that differs, or when there are more of them than were taken.
bool CTextDecoder::Match(const char* pch, size_t nLen)
{
    while (nLen > 0) {
        const bool bHeld = m_nHeldMatched < m_strHeld.size();
        const std::string_view taken = bHeld ? std::string_view(m_strHeld).substr(m_nHeldMatched)
                                             : std::string_view(m_pPiece + m_nPieceMatched, m_nPieceTaken - m_nPieceMatched);
        if (taken.empty())
            return false;
        const size_t nSame = std::min(nLen, taken.size());
        const size_t nEqual = std::memcmp(pch, taken.data(), nSame) == 0
                                  ? nSame
                                  : static_cast<size_t>(std::mismatch(pch, pch + nSame, taken.data()).first - pch);
        m_nMatched += nEqual;
        if (nEqual < nSame)
            return false;
        (bHeld ? m_nHeldMatched : m_nPieceMatched) += nSame;
        pch += nSame;
        nLen -= nSame;
    }
    return true;
}

// Keeps a copy of the bytes of this piece not matched yet: the next piece
// is read into the same memory.
void CTextDecoder::HoldUnmatched()
{
    m_strHeld.erase(0, m_nHeldMatched);
    m_nHeldMatched = 0;
    m_strHeld.append(m_pPiece + m_nPieceMatched, m_nPieceTaken - m_nPieceMatched);
    m_pPiece = nullptr;
    m_nPieceTaken = 0;
    m_nPieceMatched = 0;
}

bool CTextDecoder::Fail(bool bInvalid, size_t nAt, unsigned char chByte)
{
    m_bInvalid = bInvalid;
    m_nFailedAt = nAt;
    m_chFailed = chByte;
    return false;
}
