// Character and word steps within a line, as the caret makes them.

#include "base/CTextSteps.h"

#include "base/CUtf8.h"
#include "base/CWordRule.h"

namespace {

// The class of a character for word moves: a word character, white space
// (one byte) or any other character.
enum class CharKind { WORD, BLANK, OTHER };

// Reads pChars[nPos] unchecked, so nPos must be below nLen; callers test x < nLen first.
CharKind KindAt(const char* pChars, int nLen, int nPos)
{
    if (CWordRule::IsWordCharAt(pChars, nLen, nPos))
        return CharKind::WORD;
    return CTextSteps::IsWhiteSpace(pChars[nPos]) ? CharKind::BLANK : CharKind::OTHER;
}

// Needs nPos > 0, as it reads the byte before nPos.
CharKind KindBefore(const char* pChars, int nPos)
{
    if (CWordRule::IsWordCharBefore(pChars, nPos))
        return CharKind::WORD;
    return CTextSteps::IsWhiteSpace(pChars[nPos - 1]) ? CharKind::BLANK : CharKind::OTHER;
}

} // namespace

int CTextSteps::NextChar(const char* pChars, int nLen, int nPos)
{
    return CUtf8::NextChar(pChars, nLen, nPos);
}

int CTextSteps::PrevChar(const char* pChars, int nPos)
{
    return CUtf8::PrevChar(pChars, nPos);
}

bool CTextSteps::IsWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// In "ab, cd " from 7, the blank is skipped to 6 and the word run leads to 4; a second call skips
// to 3 and stops at 2, before the comma.
int CTextSteps::WordLeftStop(const char* pChars, int nPos)
{
    int x = nPos;
    while (x > 0 && IsWhiteSpace(pChars[x - 1]))
        --x;
    if (x == 0)
        return x;
    // White space is already behind, so the kind is WORD or OTHER and the next blank ends the run.
    const CharKind kind = KindBefore(pChars, x);
    while (x > 0 && KindBefore(pChars, x) == kind)
        x = PrevChar(pChars, x);
    return x;
}

// The run goes first and the blanks after it, the reverse of WordLeftStop, so the stop is where
// the next run begins: in "ab  cd", 0 leads to 4.
int CTextSteps::WordRightStop(const char* pChars, int nLen, int nPos)
{
    int x = nPos;
    if (x < nLen && !IsWhiteSpace(pChars[x])) {
        const CharKind kind = KindAt(pChars, nLen, x);
        while (x < nLen && KindAt(pChars, nLen, x) == kind)
            x = NextChar(pChars, nLen, x);
    }
    while (x < nLen && IsWhiteSpace(pChars[x]))
        ++x;
    return x;
}

// Returns nPos itself when no word character ends there; unlike WordLeftStop it skips no blanks.
int CTextSteps::WordStart(const char* pChars, int nPos)
{
    int x = nPos;
    while (x > 0 && CWordRule::IsWordCharBefore(pChars, x))
        x = PrevChar(pChars, x);
    return x;
}

int CTextSteps::WordEnd(const char* pChars, int nLen, int nPos)
{
    int x = nPos;
    while (x < nLen && CWordRule::IsWordCharAt(pChars, nLen, x))
        x = NextChar(pChars, nLen, x);
    return x;
}
