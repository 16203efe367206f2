// Conversions between encodings by iconv, refusing what the target cannot hold.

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

// The ASCII bytes at the start of [p, p + n).
size_t AsciiRun(const char* p, size_t n)
{
    size_t i = 0;
    for (uint64_t nEight = 0; n - i >= 8; i += 8) {
        std::memcpy(&nEight, p + i, sizeof nEight);
        if (nEight & 0x8080808080808080ull)
            break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

// The bytes at the start of [p, p + n) up to the next ASCII one.
size_t OtherRun(const char* p, size_t n)
{
    return static_cast<size_t>(
        std::find_if(p, p + n, [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }) - p);
}

} // namespace

CIconvConverter::CIconvConverter(const char* pszTo, const char* pszFrom) : m_cd(iconv_open(pszTo, pszFrom))
{
    if (strcasecmp(pszFrom, "UTF-8") == 0)
        m_bAsciiThrough = KeepsAsciiBytes(pszTo);
    else if (strcasecmp(pszTo, "UTF-8") == 0)
        m_bAsciiThrough = KeepsAsciiBytes(pszFrom);
}

CIconvConverter::~CIconvConverter()
{
    if (IsOpen())
        iconv_close(m_cd);
}

// Only encodings where no byte of another character is below 0x80, and
// whose decoder holds no letter back to see whether a combining mark
// follows (Windows-1255 and -1258, EUC-JISX0213 do): an ASCII byte that
// went past it would come out before the letter.
bool CIconvConverter::KeepsAsciiBytes(const char* pszEncoding)
{
    for (const char* pszCombining : {"1255", "1258", "JISX0213"})
        if (strcasestr(pszEncoding, pszCombining))
            return false;
    for (const char* pszPrefix : {"ISO-8859-", "ISO8859-", "ISO_8859-", "LATIN", "WINDOWS-125", "CP125", "KOI8-", "EUC-"})
        if (HasPrefix(pszEncoding, pszPrefix))
            return true;
    return false;
}

int CIconvConverter::Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut)
{
    if (!m_bAsciiThrough)
        return ConvertOther(pIn, nIn, pOut, nOut);
    while (nIn > 0) {
        const size_t nAscii = AsciiRun(pIn, nIn);
        const size_t nCopied = std::min(nAscii, nOut);
        std::memcpy(pOut, pIn, nCopied);
        pIn += nCopied;
        nIn -= nCopied;
        pOut += nCopied;
        nOut -= nCopied;
        if (nCopied < nAscii)
            return E2BIG;
        if (nIn == 0)
            break;
        const char* p = pIn;
        size_t nLeft = OtherRun(pIn, nIn);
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

size_t CIconvConverter::Convertible(const char* p, size_t n)
{
    if (!m_bAsciiThrough)
        return ITextConverter::Convertible(p, n);
    size_t i = AsciiRun(p, n);
    while (i < n) {
        const size_t nOther = OtherRun(p + i, n - i);
        const size_t nDone = ITextConverter::Convertible(p + i, nOther);
        i += nDone;
        if (nDone < nOther)
            break;
        i += AsciiRun(p + i, n - i);
    }
    return i;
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
