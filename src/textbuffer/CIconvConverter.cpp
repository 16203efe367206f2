#include "textbuffer/CIconvConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <strings.h>

namespace {

bool HasPrefix(const char* psz, const char* pszPrefix)
{
    return strncasecmp(psz, pszPrefix, std::strlen(pszPrefix)) == 0;
}

uint64_t Load64(const char* p)
{
    uint64_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

// Bytes of [p, p + n) before the first whose bits under nMask (repeated
// in each lane of nUnit bytes, little-endian) are not all clear, counted in
// whole units.
size_t RunWhileClear(const char* p, size_t n, uint64_t nMask, size_t nUnit)
{
    size_t i = 0;
    while (n - i >= 8 && (Load64(p + i) & nMask) == 0)
        i += 8;
    const uint64_t nLaneMask = nUnit == 1 ? nMask & 0xFF : nMask & 0xFFFF;
    while (n - i >= nUnit) {
        uint64_t nLane = static_cast<unsigned char>(p[i]);
        if (nUnit == 2)
            nLane |= uint64_t(static_cast<unsigned char>(p[i + 1])) << 8;
        if (nLane & nLaneMask)
            break;
        i += nUnit;
    }
    return i;
}

} // namespace

CIconvConverter::CIconvConverter(const char* pszTo, const char* pszFrom) : m_cd(iconv_open(pszTo, pszFrom))
{
    if (strcasecmp(pszFrom, "UTF-8") == 0) {
        m_form = AsciiFormOf(pszTo);
    } else if (strcasecmp(pszTo, "UTF-8") == 0) {
        m_form = AsciiFormOf(pszFrom);
        m_bToUtf8 = true;
    }
}

CIconvConverter::~CIconvConverter()
{
    if (IsOpen())
        iconv_close(m_cd);
}

// Only encodings where no byte of another character is below 0x80.
CIconvConverter::ASCIIFORM CIconvConverter::AsciiFormOf(const char* pszEncoding)
{
    if (strcasecmp(pszEncoding, "UTF-16LE") == 0)
        return ASCIIFORM::UNIT_LE;
    if (strcasecmp(pszEncoding, "UTF-16BE") == 0)
        return ASCIIFORM::UNIT_BE;
    for (const char* pszPrefix : {"ISO-8859-", "ISO8859-", "ISO_8859-", "LATIN", "WINDOWS-125", "CP125", "KOI8-", "EUC-"})
        if (HasPrefix(pszEncoding, pszPrefix))
            return ASCIIFORM::BYTE;
    return ASCIIFORM::NONE;
}

// The ASCII characters at p, in bytes of the input.
size_t CIconvConverter::AsciiRun(const char* p, size_t n) const
{
    if (!m_bToUtf8 || m_form == ASCIIFORM::BYTE)
        return RunWhileClear(p, n, 0x8080808080808080ull, 1);
    return RunWhileClear(p, n, m_form == ASCIIFORM::UNIT_LE ? 0xFF80FF80FF80FF80ull : 0x80FF80FF80FF80FFull, 2);
}

// The bytes at p up to the next ASCII character of the input.
size_t CIconvConverter::OtherRun(const char* p, size_t n) const
{
    const size_t nUnit = m_bToUtf8 && m_form != ASCIIFORM::BYTE ? 2 : 1;
    size_t i = 0;
    while (n - i >= nUnit && AsciiRun(p + i, nUnit) == 0)
        i += nUnit;
    return i == n - n % nUnit ? n : i;
}

int CIconvConverter::Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut)
{
    if (m_form == ASCIIFORM::NONE)
        return ConvertOther(pIn, nIn, pOut, nOut);
    const size_t nUnit = m_form == ASCIIFORM::BYTE ? 1 : 2;
    const size_t nInUnit = m_bToUtf8 ? nUnit : 1;
    const size_t nOutUnit = m_bToUtf8 ? 1 : nUnit;
    while (nIn > 0) {
        const size_t nAscii = AsciiRun(pIn, nIn) / nInUnit;
        const size_t nChars = std::min(nAscii, nOut / nOutUnit);
        const size_t nLow = m_form == ASCIIFORM::UNIT_BE ? 1 : 0;
        if (nUnit == 1) {
            std::memcpy(pOut, pIn, nChars);
        } else if (m_bToUtf8) {
            for (size_t i = 0; i < nChars; ++i)
                pOut[i] = pIn[2 * i + nLow];
        } else {
            for (size_t i = 0; i < nChars; ++i) {
                pOut[2 * i + nLow] = pIn[i];
                pOut[2 * i + 1 - nLow] = '\0';
            }
        }
        pIn += nChars * nInUnit;
        nIn -= nChars * nInUnit;
        pOut += nChars * nOutUnit;
        nOut -= nChars * nOutUnit;
        if (nChars < nAscii)
            return E2BIG;
        if (nIn == 0)
            break;
        const char* p = pIn;
        const size_t nOther = OtherRun(pIn, nIn);
        size_t nLeft = nOther;
        const int nError = ConvertOther(p, nLeft, pOut, nOut);
        nIn -= static_cast<size_t>(p - pIn);
        pIn = p;
        // Cut off by an ASCII character, a character is not just incomplete.
        if (nError == EINVAL && nLeft < nIn)
            return EILSEQ;
        if (nError != 0)
            return nError;
    }
    return 0;
}

int CIconvConverter::ConvertOther(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut)
{
    char* pchIn = const_cast<char*>(pIn);
    const size_t nResult = iconv(m_cd, &pchIn, &nIn, &pOut, &nOut);
    pIn = pchIn;
    return nResult == static_cast<size_t>(-1) ? errno : 0;
}

int CIconvConverter::Finish(char*& pOut, size_t& nOut)
{
    return iconv(m_cd, nullptr, nullptr, &pOut, &nOut) == static_cast<size_t>(-1) ? errno : 0;
}
