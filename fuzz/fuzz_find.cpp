// The find engine on arbitrary text, patterns, options,
// start positions and ranges, against a plain search that compares byte by
// byte at every position.
#include "search/CTextSearch.h"
#include "search/CWordRule.h"
#include "search/SearchOptions.h"
#include "support/FuzzCheck.h"
#include "support/FuzzText.h"
#include "textbuffer/CTextBuffer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr CPoint NOT_FOUND(-1, -1);

char Folded(char ch, bool bMatchCase)
{
    return !bMatchCase && ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

struct CPlainSearch {
    std::vector<std::string> arrLines;
    std::string strPattern;
    bool bMatchCase = false;
    bool bWholeWord = false;

    bool MatchesAt(const std::string& strLine, int nAt, int nEnd) const
    {
        if (nAt + static_cast<int>(strPattern.size()) > nEnd)
            return false;
        for (size_t i = 0; i < strPattern.size(); ++i)
            if (Folded(strLine[nAt + i], bMatchCase) != Folded(strPattern[i], bMatchCase))
                return false;
        return true;
    }

    // The matches a search of line y from nFrom meets, stepping one byte
    // past each: up to the first NUL after nFrom; a whole word has no word
    // character after it, nor before it unless it starts the search.
    std::vector<int> Matches(int y, int nFrom) const
    {
        const std::string& strLine = arrLines[y];
        const int nLen = static_cast<int>(strLine.size());
        int nEnd = nLen;
        for (int i = nFrom; i < nLen; ++i)
            if (strLine[i] == '\0') {
                nEnd = i;
                break;
            }
        std::vector<int> arrFound;
        int nStart = nFrom;
        for (int p = nFrom; p < nEnd; ++p) {
            if (!MatchesAt(strLine, p, nEnd))
                continue;
            const int nAfter = p + static_cast<int>(strPattern.size());
            const bool bWhole = !(p > nStart && CWordRule::IsWordChar(strLine[p - 1]))
                && (nAfter >= nEnd || !CWordRule::IsWordChar(strLine[nAfter]));
            if (!bWholeWord || bWhole)
                arrFound.push_back(p);
            nStart = p + 1;
        }
        return arrFound;
    }

    CPoint ForwardPass(CPoint ptFrom, CPoint ptRangeEnd) const
    {
        for (int y = ptFrom.y; y <= ptRangeEnd.y; ++y) {
            const std::vector<int> arrFound = Matches(y, y == ptFrom.y ? ptFrom.x : 0);
            if (arrFound.empty())
                continue;
            if (y == ptRangeEnd.y && arrFound[0] >= ptRangeEnd.x)
                return NOT_FOUND;
            return CPoint(arrFound[0], y);
        }
        return NOT_FOUND;
    }

    CPoint BackwardPass(CPoint ptBefore, CPoint ptRangeStart) const
    {
        for (int y = ptBefore.y; y >= ptRangeStart.y; --y) {
            const std::vector<int> arrFound = Matches(y, y == ptRangeStart.y ? ptRangeStart.x : 0);
            const int nBefore = y == ptBefore.y ? ptBefore.x : static_cast<int>(arrLines[y].size());
            const auto it = std::lower_bound(arrFound.begin(), arrFound.end(), nBefore);
            if (it != arrFound.begin())
                return CPoint(*(it - 1), y);
        }
        return NOT_FOUND;
    }

    CPoint Find(CPoint ptStart, CPoint ptRangeStart, CPoint ptRangeEnd, bool bUp, bool bWrap) const
    {
        if (ptRangeStart == ptRangeEnd)
            return NOT_FOUND;
        ptStart = std::max(ptStart, ptRangeStart);
        CPoint pt = bUp ? BackwardPass(std::min(ptStart, ptRangeEnd), ptRangeStart)
                        : ForwardPass(ptStart, ptRangeEnd);
        if (pt == NOT_FOUND && bWrap)
            pt = bUp ? BackwardPass(ptRangeEnd, ptRangeStart) : ForwardPass(ptRangeStart, ptRangeEnd);
        return pt;
    }
};

CPoint PickPoint(FuzzedDataProvider& input, const CTextBuffer& buffer)
{
    const int y = input.ConsumeIntegralInRange(0, buffer.LineCount() - 1);
    return CPoint(input.ConsumeIntegralInRange(0, buffer.LineLength(y)), y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzedDataProvider input(pData, nSize);
    CTextBuffer buffer;
    LoadFuzzText(buffer, input.ConsumeRandomLengthString(4096));
    const CTextSearch search(buffer);

    CPlainSearch plain;
    for (int i = 0; i < buffer.LineCount(); ++i)
        plain.arrLines.emplace_back(buffer.LineChars(i), buffer.LineLength(i));
    while (input.remaining_bytes() > 0) {
        plain.strPattern = input.ConsumeRandomLengthString(12).c_str();
        if (plain.strPattern.empty())
            continue;
        const uint32_t dwOptions = input.ConsumeIntegral<uint32_t>() & (SEARCH_MATCH_CASE | SEARCH_WHOLE_WORD | SEARCH_UP);
        plain.bMatchCase = dwOptions & SEARCH_MATCH_CASE;
        plain.bWholeWord = dwOptions & SEARCH_WHOLE_WORD;
        const bool bWrap = input.ConsumeBool();
        const CPoint ptStart = PickPoint(input, buffer);
        CPoint ptRangeStart(0, 0);
        CPoint ptRangeEnd(buffer.LineLength(buffer.LineCount() - 1), buffer.LineCount() - 1);
        if (input.ConsumeBool()) {
            ptRangeStart = PickPoint(input, buffer);
            ptRangeEnd = PickPoint(input, buffer);
            if (ptRangeEnd < ptRangeStart)
                std::swap(ptRangeStart, ptRangeEnd);
        }
        CPoint ptFound = NOT_FOUND;
        if (!search.FindInRange(plain.strPattern.c_str(), ptStart, ptRangeStart, ptRangeEnd, dwOptions, bWrap, ptFound))
            ptFound = NOT_FOUND;
        FUZZ_CHECK(ptFound == plain.Find(ptStart, ptRangeStart, ptRangeEnd, dwOptions & SEARCH_UP, bWrap));
    }
    return 0;
}
