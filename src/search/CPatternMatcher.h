#pragma once

#include <string>

// Finds a pattern's bytes in lines of text, as stored or with the ASCII
// letters of both sides compared without case (no other byte is folded, so
// a UTF-8 sequence is only ever matched whole). Prepared once per search
// and used on every line, so no line is copied or converted.
class CPatternMatcher {
public:
    CPatternMatcher(const char* pszPattern, bool bMatchCase);

    int Length() const { return static_cast<int>(m_strPattern.size()); }

    // The first occurrence starting at or after nFrom and ending within the
    // first nLen bytes of pChars, or -1.
    int FindFrom(const char* pChars, int nLen, int nFrom) const;

    // The occurrence accepted in the part of a line that starts at nFrom and
    // ends before the line's first NUL byte after nFrom, or -1. With
    // bWholeWord an occurrence next to a word character is passed over; its
    // left side is looked at only when something of the part lies before
    // it that is not the start of a passed-over occurrence.
    int FindInPart(const char* pChars, int nLen, int nFrom, bool bWholeWord) const;

private:
    bool MatchesAt(const char* pAt) const;
    bool IsWholeWord(const char* pChars, int nEnd, int nPartStart, int nAt) const;

    std::string m_strPattern; // letters in lower case unless matching case
    bool m_bMatchCase;
};
