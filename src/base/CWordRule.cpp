// Which characters make up words, for whole-word search and the caret's word
// moves alike.

#include "base/CWordRule.h"

#include "base/CUnicode.h"
#include "base/CUtf8.h"

bool CWordRule::IsWordCharAt(const char* pChars, int nLen, int nPos)
{
    if (static_cast<unsigned char>(pChars[nPos]) < 0x80)
        return IsWordChar(pChars[nPos]);
    int nCharLen;
    return CUnicode::IsLetterOrNumber(CUnicode::CharAt(pChars + nPos, pChars + nLen, nCharLen));
}

bool CWordRule::IsWordCharBefore(const char* pChars, int nPos)
{
    if (static_cast<unsigned char>(pChars[nPos - 1]) < 0x80)
        return IsWordChar(pChars[nPos - 1]);
    const int nStart = CUtf8::PrevChar(pChars, nPos);
    return IsWordCharAt(pChars, nPos, nStart);
}
