// Regular-expression matching within a line by PCRE2.

#include "search/CRegexMatcher.h"

#include "base/CUtf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>
#include <new>

namespace {

// PCRE2 counts the error offset in bytes; the user counts characters (the
// same for ASCII).
int CharsBefore(const std::string& str, size_t nOffset)
{
    int nChars = 0;
    for (size_t i = 0; i < nOffset && i < str.size(); i = CUtf8::NextChar(str.data(), int(str.size()), int(i)))
        ++nChars;
    return nChars;
}

} // namespace

// UCP makes \w, \d, \b and the case rules Unicode's; MATCH_INVALID_UTF lets
// a line that is not UTF-8 be searched, its other bytes matching only
// themselves. The compiled code runs through the JIT when it can.
CRegexMatcher::CRegexMatcher(const std::string& strPattern, bool bMatchCase)
{
    uint32_t nOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (!bMatchCase)
        nOptions |= PCRE2_CASELESS;
    int nError = 0;
    PCRE2_SIZE nOffset = 0;
    m_pCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(strPattern.data()), strPattern.size(), nOptions, &nError,
                            &nOffset, nullptr);
    if (!m_pCode) {
        m_strError = MessageOf(nError) + " at offset " + std::to_string(CharsBefore(strPattern, nOffset));
        return;
    }
    m_bJit = pcre2_jit_compile(m_pCode, PCRE2_JIT_COMPLETE) == 0;
    m_pMatch = pcre2_match_data_create_from_pattern(m_pCode, nullptr);
    if (!m_pMatch)
        throw std::bad_alloc();
}

CRegexMatcher::~CRegexMatcher()
{
    pcre2_match_data_free(m_pMatch);
    pcre2_code_free(m_pCode);
}

std::string CRegexMatcher::MessageOf(int nError)
{
    PCRE2_UCHAR achMessage[256];
    if (pcre2_get_error_message(nError, achMessage, sizeof achMessage) < 0)
        return "error " + std::to_string(nError);
    return reinterpret_cast<const char*>(achMessage);
}

int CRegexMatcher::FindFrom(const char* pChars, int nEnd, int nFrom, int& nMatchLen, bool bNotEmptyAtFrom) const
{
    const uint32_t nOptions = bNotEmptyAtFrom ? PCRE2_NOTEMPTY_ATSTART : 0;
    const auto pSubject = reinterpret_cast<PCRE2_SPTR>(pChars);
    const int nResult = m_bJit ? pcre2_jit_match(m_pCode, pSubject, nEnd, nFrom, nOptions, m_pMatch, nullptr)
                               : pcre2_match(m_pCode, pSubject, nEnd, nFrom, nOptions, m_pMatch, nullptr);
    if (nResult == PCRE2_ERROR_NOMEMORY)
        throw std::bad_alloc();
    if (nResult < 0)
        return -1; // no match, or a match that ran over PCRE2's limits
    const PCRE2_SIZE* pOffsets = pcre2_get_ovector_pointer(m_pMatch);
    // \K in a lookahead can end a match before its start; take none of it.
    if (pOffsets[1] < pOffsets[0])
        return -1;
    nMatchLen = static_cast<int>(pOffsets[1] - pOffsets[0]);
    return static_cast<int>(pOffsets[0]);
}

// The match is found again where it stands, so that its groups are those of
// this line as it is now.
bool CRegexMatcher::Expand(const char* pChars, int nLen, int nAt, int nMatchLen, const std::string& strReplacement,
                           std::string& strOut, std::string& strError) const
{
    const auto pSubject = reinterpret_cast<PCRE2_SPTR>(pChars);
    const int nResult = pcre2_match(m_pCode, pSubject, nLen, nAt, PCRE2_ANCHORED | (nMatchLen ? PCRE2_NOTEMPTY : 0),
                                    m_pMatch, nullptr);
    if (nResult < 0) {
        strError = MessageOf(nResult);
        return false;
    }
    const uint32_t nOptions = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY
        | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNKNOWN_UNSET | PCRE2_SUBSTITUTE_UNSET_EMPTY;
    const auto pReplacement = reinterpret_cast<PCRE2_SPTR>(strReplacement.data());
    PCRE2_SIZE nOutLen = strReplacement.size() + 64;
    for (int nTry = 0; nTry < 2; ++nTry) {
        strOut.resize(nOutLen + 1);
        PCRE2_SIZE nRoom = strOut.size();
        const int nSubstituted
            = pcre2_substitute(m_pCode, pSubject, nLen, nAt, nOptions, m_pMatch, nullptr, pReplacement,
                               strReplacement.size(), reinterpret_cast<PCRE2_UCHAR*>(strOut.data()), &nRoom);
        if (nSubstituted >= 0) {
            strOut.resize(nRoom);
            return true;
        }
        if (nSubstituted != PCRE2_ERROR_NOMEMORY) {
            strError = MessageOf(nSubstituted);
            return false;
        }
        nOutLen = nRoom; // the length it needs
    }
    throw std::bad_alloc();
}
