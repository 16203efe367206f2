#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

class CLineMatcher;
class CTextBuffer;

// The text search over a buffer's lines: plain text or a regular expression
// within one line, forwards or backwards, over a range of positions. The
// options are the SEARCH_ bits; a regular expression that does not compile
// finds nothing (CRegexMatcher tells why).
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

    // The same with a pattern prepared once (MakeMatcher), for many searches.
    bool FindInText(const CLineMatcher& matcher, CPoint ptStart, uint32_t dwOptions, bool bWrap, CPoint& ptFound,
                    int* pnFoundLength = nullptr) const;
    bool FindInRange(const CLineMatcher& matcher, CPoint ptStart, CPoint ptRangeStart, CPoint ptRangeEnd,
                     uint32_t dwOptions, bool bWrap, CPoint& ptFound, int* pnFoundLength = nullptr) const;
    // The matcher of a pattern with the SEARCH_ options, or null for a regular
    // expression that does not compile, with PCRE2's reason in *pstrError.
    static std::unique_ptr<CLineMatcher> MakeMatcher(const std::string& strPattern, uint32_t dwOptions,
                                                     std::string* pstrError = nullptr);

private:
    int LengthOf(int nLine) const;
    const char* CharsOf(int nLine) const;
    bool FindForward(const CLineMatcher& matcher, uint32_t dwOptions, CPoint ptStart, CPoint ptRangeStart,
                     CPoint ptRangeEnd, bool bWrap, CPoint& ptFound, int& nFoundLength) const;
    bool FindBackward(const CLineMatcher& matcher, bool bWholeWord, CPoint ptStart, CPoint ptRangeStart,
                      CPoint ptRangeEnd, bool bWrap, CPoint& ptFound, int& nFoundLength) const;
    int LastMatchBefore(const CLineMatcher& matcher, bool bWholeWord, int nLine, int nFrom, int nBefore,
                        int& nFoundLength) const;

    const CTextBuffer& m_buffer;
};
