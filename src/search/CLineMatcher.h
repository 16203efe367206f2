#pragma once

// What the text search needs of a pattern: its matches in a line, and the
// accepted one in the part of a line from nFrom to the line's first NUL
// byte after nFrom.
class CLineMatcher {
public:
    virtual ~CLineMatcher() = default;

    // The first match starting at or after nFrom and ending within the first
    // nLen bytes of pChars, or -1; nMatchLen receives its bytes. With
    // bNotEmptyAtFrom a match of no characters at nFrom itself is not taken.
    virtual int FindFrom(const char* pChars, int nLen, int nFrom, int& nMatchLen,
                         bool bNotEmptyAtFrom = false) const = 0;

    // The start of the accepted match, or -1. With bWholeWord a match next to
    // a word character is passed over; its left side is looked at only when
    // something of the part lies before it that is not the start of a
    // passed-over match.
    int FindInPart(const char* pChars, int nLen, int nFrom, bool bWholeWord, int& nMatchLen,
                   bool bNotEmptyAtFrom = false) const;
};
