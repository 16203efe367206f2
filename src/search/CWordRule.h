#pragma once

// Which characters make up words: for whole-word search and for the
// caret's word moves and word selection, so both agree.
class CWordRule {
public:
    // ASCII letters, digits and '_'.
    static bool IsWordChar(char ch)
    {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    }
};
