#pragma once

// How the bytes of a line form characters and screen cells. Pure C++ so that
// every layer can share the rule: a complete UTF-8 sequence is one character
// (two cells when East Asian wide); any other byte is a character of its own,
// shown as its Windows-1252 character.
class CUtf8 {
public:
    // Bytes taken by the character at p (1 to 4, never past end).
    static int CharLength(const char* p, const char* end)
    {
        if (static_cast<unsigned char>(*p) < 0x80)
            return 1;
        return SequenceLength(p, end);
    }

    // Code point of the character of nLen bytes at p, as drawn.
    static char32_t Decode(const char* p, int nLen);

    // Screen cells of the character of nLen bytes at p: 1, or 2 when wide.
    static int CharCells(const char* p, int nLen)
    {
        return nLen < 3 ? 1 : (IsWide(Decode(p, nLen)) ? 2 : 1);
    }

    static bool IsWide(char32_t ch);

    // Byte index of the character after (before) the one at (ending at)
    // nPos of the nLen bytes at pChars.
    static int NextChar(const char* pChars, int nLen, int nPos)
    {
        return nPos < nLen ? nPos + CharLength(pChars + nPos, pChars + nLen) : nLen;
    }
    static int PrevChar(const char* pChars, int nPos);

private:
    static int SequenceLength(const char* p, const char* end);
};
