// The UTF-8 rule every layer shares: what makes a character and how many cells
// it takes.

#include "base/CUtf8.h"

namespace {

// Windows-1252 characters of bytes 0x80-0x9F; the five bytes it leaves
// undefined are shown as the replacement character.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

struct WideRange {
    char32_t first;
    char32_t last;
};

// East Asian Wide and Fullwidth blocks.
const WideRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

int CUtf8::SequenceLength(const char* p, const char* end)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const long avail = end - p;
    const unsigned char b0 = s[0];
    int nLen;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        nLen = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        nLen = 3;
        if (b0 == 0xE0)
            lo = 0xA0; // overlong
        else if (b0 == 0xED)
            hi = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        nLen = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 1;
    }
    if (avail < nLen || s[1] < lo || s[1] > hi)
        return 1;
    for (int i = 2; i < nLen; ++i)
        if (!IsContinuation(s[i]))
            return 1;
    return nLen;
}

char32_t CUtf8::Decode(const char* p, int nLen)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    switch (nLen) {
    case 2:
        return (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3:
        return (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    case 4:
        return (char32_t(s[0] & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12)
            | (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    default:
        if (s[0] >= 0x80 && s[0] < 0xA0)
            return kCp1252High[s[0] - 0x80];
        return s[0];
    }
}

bool CUtf8::IsWide(char32_t ch)
{
    if (ch < kWide[0].first)
        return false;
    for (const WideRange& r : kWide)
        if (ch >= r.first && ch <= r.last)
            return true;
    return false;
}

// A lead byte never continues another sequence, so the longest sequence that
// starts on a lead byte and ends exactly at nPos is the character before it.
int CUtf8::PrevChar(const char* pChars, int nPos)
{
    for (int n = nPos < 4 ? nPos : 4; n > 1; --n)
        if (CharLength(pChars + nPos - n, pChars + nPos) == n)
            return nPos - n;
    return nPos > 0 ? nPos - 1 : 0;
}
