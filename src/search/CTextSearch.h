#pragma once

#include "platform/Geometry.h"

#include <cstdint>

class CPatternMatcher;
class CTextBuffer;

// The text search over a buffer's lines: plain text within one line,
// forwards or backwards, over a range of positions. The options are the
// SEARCH_ bits.
class CTextSearch {
public:
    explicit CTextSearch(const CTextBuffer& buffer) : m_buffer(buffer) {}

    // On success ptFound is the first character of the match (it may be the
    // same variable as ptStart) and *pnFoundLength its bytes, which may
    // differ from the pattern's; bWrap searches the range once more from its
    // other end.
    bool FindInText(const char* pszPattern, CPoint ptStart, uint32_t dwOptions, bool bWrap, CPoint& ptFound,
                    int* pnFoundLength = nullptr) const;
    bool FindInRange(const char* pszPattern, CPoint ptStart, CPoint ptRangeStart, CPoint ptRangeEnd,
                     uint32_t dwOptions, bool bWrap, CPoint& ptFound, int* pnFoundLength = nullptr) const;
    // Offset of the accepted occurrence of pszPattern in pszLine, or -1.
    static int FindInLine(const char* pszLine, const char* pszPattern, bool bWholeWord);

private:
    int LengthOf(int nLine) const;
    const char* CharsOf(int nLine) const;
    bool FindForward(const CPatternMatcher& matcher, bool bWholeWord, CPoint ptStart, CPoint ptRangeStart,
                     CPoint ptRangeEnd, bool bWrap, CPoint& ptFound, int& nFoundLength) const;
    bool FindBackward(const CPatternMatcher& matcher, bool bWholeWord, CPoint ptStart, CPoint ptRangeStart,
                      CPoint ptRangeEnd, bool bWrap, CPoint& ptFound, int& nFoundLength) const;
    int LastMatchBefore(const CPatternMatcher& matcher, bool bWholeWord, int nLine, int nFrom, int nBefore,
                        int& nFoundLength) const;

    const CTextBuffer& m_buffer;
};
