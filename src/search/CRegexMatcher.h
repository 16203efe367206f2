#pragma once

#include "search/CLineMatcher.h"

#include <string>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

// A Perl-compatible regular expression (PCRE2, UTF-8 mode), matched within
// one line: bytes that are not UTF-8 never stop a search and match only
// themselves; \w, \d and \b know every script.
class CRegexMatcher : public CLineMatcher {
public:
    CRegexMatcher(const std::string& strPattern, bool bMatchCase);
    ~CRegexMatcher() override;
    CRegexMatcher(const CRegexMatcher&) = delete;
    CRegexMatcher& operator=(const CRegexMatcher&) = delete;

    // False when the expression does not compile; ErrorText then gives
    // PCRE2's reason and its offset, counted in characters.
    bool IsValid() const { return m_pCode != nullptr; }
    const std::string& ErrorText() const { return m_strError; }

    int FindFrom(const char* pChars, int nLen, int nFrom, int& nMatchLen,
                 bool bNotEmptyAtFrom = false) const override;

    // The replacement for the match of nMatchLen bytes at nAt of the nLen
    // bytes at pChars: $0 the match, $1 to $9 its groups (empty when a group
    // took no part), $$ a dollar sign. False with the reason in strError for
    // a replacement PCRE2 refuses.
    bool Expand(const char* pChars, int nLen, int nAt, int nMatchLen, const std::string& strReplacement,
                std::string& strOut, std::string& strError) const;

private:
    static std::string MessageOf(int nError);

    pcre2_real_code_8* m_pCode = nullptr;
    pcre2_real_match_data_8* m_pMatch = nullptr; // reused by every match
    bool m_bJit = false;
    std::string m_strError;
};
