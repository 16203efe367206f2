#pragma once

#include "search/CLineMatcher.h"

#include <string>
#include <vector>

// Finds a pattern in lines of UTF-8 text, as stored or without case. Without
// case both sides are compared by Unicode's simple case folding, character
// by character, so a match may differ in length from the pattern; a byte
// that is not UTF-8 matches only itself. A match never starts or ends inside
// a character. Prepared once per search and used on every line, so no line
// is copied or converted.
class CPatternMatcher : public CLineMatcher {
public:
    CPatternMatcher(const char* pszPattern, bool bMatchCase);

    int FindFrom(const char* pChars, int nLen, int nFrom, int& nMatchLen,
                 bool bNotEmptyAtFrom = false) const override;

private:
    enum class Mode {
        BYTES,      // the pattern's bytes, ASCII letters folded unless matching case
        CHARACTERS, // character by character
    };

    void PrepareCharacters(const char* pszPattern);
    int FindBytes(const char* pChars, int nLen, int nFrom) const;
    bool BytesMatchAt(const char* pAt) const;
    int FindCharacters(const char* pChars, int nLen, int nFrom, int& nMatchLen) const;
    int CharactersMatchAt(const char* pChars, int nLen, int nAt) const;

    Mode m_mode = Mode::BYTES;
    std::string m_strPattern; // letters in lower case unless matching case
    bool m_bMatchCase;
    // An ASCII pattern with k or s, without case: the Kelvin sign and the
    // long s fold to them, so text with bytes above 0x7F near a match is
    // searched character by character too.
    bool m_bAlsoCharacters = false;

    // The pattern's characters (folded unless matching case), and how to
    // find places where a match may start: at m_nAnchorOffset bytes before a
    // place where one of the anchor character's forms has its first byte
    // and, m_nAnchorSpan bytes further, its last byte.
    std::vector<char32_t> m_arrChars;
    int m_nAnchorOffset = 0;
    int m_nAnchorSpan = 0;
    int m_nAnchorForms = 0;
    unsigned char m_achAnchorFirst[4] = {};
    unsigned char m_achAnchorLast[4] = {};
    bool m_bSharedFirst = false; // every form has the same first byte
    int m_nMinLength = 0; // the fewest and most bytes a match takes
    int m_nMaxLength = 0;
    // The first character is a byte that can continue a UTF-8 sequence: a
    // place inside a character is not a start.
    bool m_bCheckStart = false;
};
