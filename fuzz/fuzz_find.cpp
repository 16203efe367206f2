// The find engine on arbitrary text, patterns, options,
// start positions and ranges, against a plain search that decodes every
// line and compares character by character at every position.
#include "base/CUnicode.h"
#include "search/CTextSearch.h"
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

struct CHARAT {
    // A byte offset into the line, so a match on folded characters still gives a place in the
    // original text.
    int nStart;
    char32_t ch; // folded unless matching case
};

// The characters of the first nEnd bytes of str, decoded from its start.
std::vector<CHARAT> CharsOf(const std::string& str, int nEnd, bool bMatchCase)
{
    std::vector<CHARAT> arrChars;
    for (int i = 0; i < nEnd;) {
        int nLen;
        // The limit is nEnd, not the string's end, so a character cut off there is decoded from
        // the bytes before it only. The loop moves on by the nLen that CharAt sets.
        const char32_t ch = CUnicode::CharAt(str.data() + i, str.data() + nEnd, nLen);
        arrChars.push_back({i, bMatchCase ? ch : CUnicode::SimpleFold(ch)});
        i += nLen;
    }
    return arrChars;
}

// The reference the real engine is compared with. Find limits the start to the range and runs one
// pass, or two when wrapping; the passes go line by line and choose among the places Matches
// returns.
struct CPlainSearch {
    std::vector<std::string> arrLines;
    std::string strPattern;
    bool bMatchCase = false;
    bool bWholeWord = false;

    // The matches a search of line y from nFrom meets, stepping one
    // character past each: whole characters up to the first NUL after
    // nFrom; a whole word has no word character after it, nor before it
    // unless it starts the search.
    std::vector<int> Matches(int y, int nFrom) const
    {
        const std::string& strLine = arrLines[y];
        const int nLen = static_cast<int>(strLine.size());
        int nEnd = nLen;
        // Only a NUL at or after nFrom ends the text: in "a", NUL, "bc", a search from 0 sees just
        // "a", while one from 2 sees "bc".
        for (int i = nFrom; i < nLen; ++i)
            if (strLine[i] == '\0') {
                nEnd = i;
                break;
            }
        // Decoding begins at the line's start even when nFrom is larger, because nFrom may lie
        // inside a multi-byte character; characters starting before it are passed over below.
        const std::vector<CHARAT> arrLine = CharsOf(strLine, nEnd, bMatchCase);
        const std::vector<CHARAT> arrPattern
            = CharsOf(strPattern, static_cast<int>(strPattern.size()), bMatchCase);
        const auto isWord = [&](size_t i) {
            int nCharLen;
            return strLine[arrLine[i].nStart] == '_'
                || CUnicode::IsLetterOrNumber(
                       CUnicode::CharAt(strLine.data() + arrLine[i].nStart, strLine.data() + nEnd, nCharLen));
        };
        std::vector<int> arrFound;
        int nStart = nFrom;
        // Written as a sum because the sizes are unsigned: a difference would wrap around when the
        // pattern is longer than the line.
        for (size_t i = 0; i + arrPattern.size() <= arrLine.size(); ++i) {
            const int p = arrLine[i].nStart;
            if (p < nFrom)
                continue;
            size_t k = 0;
            while (k < arrPattern.size() && arrLine[i + k].ch == arrPattern[k].ch)
                ++k;
            if (k < arrPattern.size())
                continue;
            // p > nStart also guarantees that i is at least 1, so i - 1 is valid. Searching "aa"
            // for the whole word "a" rejects 0, as a letter follows, and moves nStart to 1; the
            // match at 1 then starts the search, so the letter before it is not looked at and 1 is
            // returned.
            const bool bWhole = !(p > nStart && isWord(i - 1)) && (i + k >= arrLine.size() || !isWord(i + k));
            if (!bWholeWord || bWhole)
                arrFound.push_back(p);
            // Moves on after a match rejected as a whole word too. It steps one character, not the
            // pattern's length, so "aa" in "aaa" is found at 0 and 1.
            nStart = i + 1 < arrLine.size() ? arrLine[i + 1].nStart : nEnd;
        }
        return arrFound;
    }

    CPoint ForwardPass(CPoint ptFrom, CPoint ptRangeEnd) const
    {
        for (int y = ptFrom.y; y <= ptRangeEnd.y; ++y) {
            const std::vector<int> arrFound = Matches(y, y == ptFrom.y ? ptFrom.x : 0);
            if (arrFound.empty())
                continue;
            // Matches come in ascending order, so if the first is too late the rest are as well.
            // Only the start of a match has to lie before the range's end.
            if (y == ptRangeEnd.y && arrFound[0] >= ptRangeEnd.x)
                return NOT_FOUND;
            return CPoint(arrFound[0], y);
        }
        return NOT_FOUND;
    }

    CPoint BackwardPass(CPoint ptBefore, CPoint ptRangeStart) const
    {
        for (int y = ptBefore.y; y >= ptRangeStart.y; --y) {
            // Even a backward search collects a line's matches from the left, as the NUL and
            // whole-word rules depend on where the search of the line starts.
            const std::vector<int> arrFound = Matches(y, y == ptRangeStart.y ? ptRangeStart.x : 0);
            const int nBefore = y == ptBefore.y ? ptBefore.x : static_cast<int>(arrLines[y].size());
            // Finds the first match not before nBefore; the one ahead of it is the answer. With
            // matches at 2, 5 and 9, a limit of 5 gives 2 and a limit of 6 gives 5.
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
        // A start beyond the range is pulled back to its end when searching up. Searching down, it
        // makes the first pass find nothing, which leaves the result to wrapping.
        CPoint pt = bUp ? BackwardPass(std::min(ptStart, ptRangeEnd), ptRangeStart)
                        : ForwardPass(ptStart, ptRangeEnd);
        // The second pass covers the whole range again, not just the part the first left out.
        if (pt == NOT_FOUND && bWrap)
            pt = bUp ? BackwardPass(ptRangeEnd, ptRangeStart) : ForwardPass(ptRangeStart, ptRangeEnd);
        return pt;
    }
};

// The column is a byte offset from 0 to the line's length, so it may fall inside a character or at
// the line's end.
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
        // c_str() cuts the pattern at its first NUL, because FindInRange gets a C string and both
        // searches must look for the same thing.
        plain.strPattern = input.ConsumeRandomLengthString(12).c_str();
        if (plain.strPattern.empty())
            continue;
        // Keeps only the options that the plain search models.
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
            // Puts the ends in order; two equal points stay as an empty range, in which Find finds
            // nothing.
            if (ptRangeEnd < ptRangeStart)
                std::swap(ptRangeStart, ptRangeEnd);
        }
        CPoint ptFound = NOT_FOUND;
        // On failure the result is reset, so that whatever the engine left in ptFound does not
        // enter the comparison.
        if (!search.FindInRange(plain.strPattern.c_str(), ptStart, ptRangeStart, ptRangeEnd, dwOptions, bWrap, ptFound))
            ptFound = NOT_FOUND;
        FUZZ_CHECK(ptFound == plain.Find(ptStart, ptRangeStart, ptRangeEnd, dwOptions & SEARCH_UP, bWrap));
    }
    return 0;
}
