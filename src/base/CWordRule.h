#pragma once

// Which characters make up words: letters and numbers of every script
// (Unicode's letter and number categories) and '_'. Whole-word search and
// the caret's word moves and word selection use it, so both agree. A byte
// that is not UTF-8 is never a word character.
class CWordRule {
public:
    // For one byte: the ASCII letters, digits and '_'; false for every byte
    // of a multi-byte character.
    static bool IsWordChar(char ch)
    {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    }
    // The character starting at nPos (ending at nPos) of the nLen bytes at pChars.
    static bool IsWordCharAt(const char* pChars, int nLen, int nPos);
    static bool IsWordCharBefore(const char* pChars, int nPos);
};
