#pragma once

#include <string>

// The characters of UTF-8 text as the search compares them: a complete
// UTF-8 sequence is its code point; any other byte is a character of its
// own that equals only the same byte (a value above every code point).
class CUnicode {
public:
    static constexpr char32_t BYTE_BASE = 0x110000;

    // The character at p (never reading at or past pEnd) and its bytes.
    static char32_t CharAt(const char* p, const char* pEnd, int& nLen);
    // Unicode's letter and number categories.
    static bool IsLetterOrNumber(char32_t ch);
    // Unicode's simple case folding; a byte that is not UTF-8 folds to itself.
    static char32_t SimpleFold(char32_t ch);
    // The UTF-8 forms of every character whose folding is chFolded, chFolded
    // among them; a byte that is not UTF-8 has only itself.
    static void FoldedForms(char32_t chFolded, std::string* pForms, int& nForms);
    static constexpr int MAX_FORMS = 4;
    // The UTF-8 bytes of a character of CharAt.
    static std::string Encode(char32_t ch);
};
