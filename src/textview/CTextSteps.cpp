/*
 * Finds character and word stops within the bytes of one line. Positions are byte offsets, and no
 * function keeps state or changes the text. The word steps sort each byte into word character,
 * white space or punctuation and run over one class at a time.
 */
#include "textview/CTextSteps.h"

#include "base/CUtf8.h"
#include "search/CWordRule.h"

namespace {

bool IsPunct(char ch)
{
    return !CWordRule::IsWordChar(ch) && !CTextSteps::IsWhiteSpace(ch);
}

} // namespace

int CTextSteps::NextChar(const char* pChars, int nLen, int nPos)
{
    return nPos < nLen ? nPos + CUtf8::CharLength(pChars + nPos, pChars + nLen) : nLen;
}

// A lead byte never continues another sequence, so the longest sequence that
// starts on a lead byte and ends exactly at nPos is the character before it.
int CTextSteps::PrevChar(const char* pChars, int nPos)
{
    // The length is capped at nPos so that no read begins before the text; a byte that ends no
    // longer sequence is stepped over alone.
    for (int n = nPos < 4 ? nPos : 4; n > 1; --n)
        if (CUtf8::CharLength(pChars + nPos - n, pChars + nPos) == n)
            return nPos - n;
    return nPos > 0 ? nPos - 1 : 0;
}

bool CTextSteps::IsWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

int CTextSteps::WordLeftStop(const char* pChars, int nPos)
{
    int x = nPos;
    while (x > 0 && IsWhiteSpace(pChars[x - 1]))
        --x;
    if (x == 0)
        return x;
    // The byte before x picks the class of the run to cross: from 6 in "ab cd " the stop is 3.
    const bool bWord = CWordRule::IsWordChar(pChars[x - 1]);
    while (x > 0 && (bWord ? CWordRule::IsWordChar(pChars[x - 1]) : IsPunct(pChars[x - 1])))
        --x;
    return x;
}

int CTextSteps::WordRightStop(const char* pChars, int nLen, int nPos)
{
    int x = nPos;
    if (x < nLen) {
        // On white space this loop does not move, and only the blanks are skipped.
        const bool bWord = CWordRule::IsWordChar(pChars[x]);
        while (x < nLen && (bWord ? CWordRule::IsWordChar(pChars[x]) : IsPunct(pChars[x])))
            ++x;
    }
    while (x < nLen && IsWhiteSpace(pChars[x]))
        ++x;
    return x;
}

int CTextSteps::WordStart(const char* pChars, int nPos)
{
    int x = nPos;
    while (x > 0 && CWordRule::IsWordChar(pChars[x - 1]))
        --x;
    return x;
}

int CTextSteps::WordEnd(const char* pChars, int nLen, int nPos)
{
    int x = nPos;
    while (x < nLen && CWordRule::IsWordChar(pChars[x]))
        ++x;
    return x;
}
