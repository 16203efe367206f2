#pragma once

// What the text search needs of a pattern: the accepted match in the part
// of a line from nFrom to the line's first NUL byte after nFrom.
class CLineMatcher {
public:
    virtual ~CLineMatcher() = default;

    // The start of the match, or -1; nMatchLen receives its bytes. With
    // bWholeWord a match next to a word character is passed over; its left
    // side is looked at only when something of the part lies before it that
    // is not the start of a passed-over match. With bNotEmptyAtFrom a match
    // of no characters at nFrom itself is not taken.
    virtual int FindInPart(const char* pChars, int nLen, int nFrom, bool bWholeWord, int& nMatchLen,
                           bool bNotEmptyAtFrom = false) const = 0;
};
