// Code points, word characters and simple case folding over UTF-8 bytes, from
// the generated tables.

#include "base/CUnicode.h"

#include "base/CUtf8.h"
#include "base/UnicodeTables.h"

#include <algorithm>

// Turns UTF-8 bytes into values that can be compared, and back, and looks up letters and foldings
// beyond ASCII in sorted tables. CharAt gives a stray byte 0xE9 the value 0x1100E9, so it cannot
// equal U+00E9, and Encode subtracts BYTE_BASE to restore it. SimpleFold goes forward through the
// run that RunOf finds; FoldedForms goes backward over the runs and has RunOf confirm each
// candidate. CharAt reads its first byte unchecked, so p must be below pEnd.
char32_t CUnicode::CharAt(const char* p, const char* pEnd, int& nLen)
{
    const auto b = static_cast<unsigned char>(*p);
    if (b < 0x80) {
        nLen = 1;
        return b;
    }
    nLen = CUtf8::CharLength(p, pEnd);
    return nLen == 1 ? BYTE_BASE + b : CUtf8::Decode(p, nLen);
}

bool CUnicode::IsLetterOrNumber(char32_t ch)
{
    if (ch < 0x80)
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    const CODERANGE* pEnd = kWordRanges + kWordRangeCount;
    // Finds the first range starting after ch, so only the range before it can hold ch.
    const CODERANGE* p
        = std::upper_bound(kWordRanges, pEnd, ch, [](char32_t c, const CODERANGE& r) { return c < r.first; });
    return p != kWordRanges && ch <= (p - 1)->last;
}

namespace {

// The run that folds ch, or null.
const FOLDRUN* RunOf(char32_t ch)
{
    const FOLDRUN* pEnd = kFoldRuns + kFoldRunCount;
    const FOLDRUN* p
        = std::upper_bound(kFoldRuns, pEnd, ch, [](char32_t c, const FOLDRUN& r) { return c < r.first; });
    if (p == kFoldRuns)
        return nullptr;
    --p;
    // With first 0x100 and stride 2, 0x101 has offset 1 and is no member, though it lies inside
    // the run.
    const char32_t nOffset = ch - p->first;
    if (nOffset % p->stride != 0 || nOffset / p->stride >= static_cast<char32_t>(p->count))
        return nullptr;
    return p;
}

} // namespace

char32_t CUnicode::SimpleFold(char32_t ch)
{
    if (ch < 0x80)
        return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch;
    if (ch >= BYTE_BASE)
        return ch;
    const FOLDRUN* pRun = RunOf(ch);
    // A negative delta works too, as the unsigned sum wraps around to the lower code point.
    return pRun ? ch + pRun->delta : ch;
}

// Folding is many to one, so the other forms are found by looking at every
// run: a search builds this once per pattern character.
void CUnicode::FoldedForms(char32_t chFolded, std::string* pForms, int& nForms)
{
    nForms = 0;
    pForms[nForms++] = Encode(chFolded);
    if (chFolded >= BYTE_BASE)
        return;
    for (int i = 0; i < kFoldRunCount; ++i) {
        const FOLDRUN& run = kFoldRuns[i];
        // Undoing the delta may give a character outside this run, so RunOf must return this very
        // run.
        const char32_t ch = chFolded - run.delta;
        if (RunOf(ch) == &run && nForms < MAX_FORMS)
            pForms[nForms++] = Encode(ch);
    }
}

std::string CUnicode::Encode(char32_t ch)
{
    std::string str;
    // Tested first, or a stray byte's value would be written as a four-byte sequence.
    if (ch >= BYTE_BASE) {
        str += static_cast<char>(ch - BYTE_BASE);
    } else if (ch < 0x80) {
        str += static_cast<char>(ch);
    } else if (ch < 0x800) {
        str += static_cast<char>(0xC0 | (ch >> 6));
        str += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        str += static_cast<char>(0xE0 | (ch >> 12));
        str += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        str += static_cast<char>(0xF0 | (ch >> 18));
        str += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        str += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return str;
}
