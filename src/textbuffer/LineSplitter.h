#pragma once

#include "textbuffer/TextLine.h"

#include <cstddef>
#include <cstdint>

// Splits the bytes of a loaded file into lines, a piece at a time, so that
// a caller can give other work its turn in between.
class CLineSplitter {
public:
    // The first chunk of the file, where a CR after an LF is looked for no
    // further than its end.
    static constexpr size_t kDetectLength = 32768;

    // The style of the first LF, wherever it lies: CR LF when a CR stands
    // before it (or when there is no LF at all), LF CR when a CR follows it,
    // else a lone LF.
    static int DetectLineEnd(const char* pch, size_t nLen);
    static size_t CountLineFeeds(const char* pch, size_t nLen);

    // The lines of pch[0, nLen) are appended to arrLines and point into pch,
    // which must outlive them. Every LF ends a line, which keeps the
    // terminator it ended with in its flags. All other bytes, NUL included,
    // stay characters of their line.
    CLineSplitter(char* pch, size_t nLen, int nLineEnd, TextLineTable& arrLines);
    CLineSplitter(const CLineSplitter&) = delete;
    CLineSplitter& operator=(const CLineSplitter&) = delete;

    // Makes room for the lines of a text holding nLineFeeds LFs (at most
    // one line more), so that the table never moves while it fills.
    bool Reserve(size_t nLineFeeds);
    // Appends the lines whose LF lies before byte nTo; at nTo == nLen, the
    // last line too. Each of these returns false, with errno EFBIG, when a
    // line or the number of lines is too large to hold.
    bool SplitTo(size_t nTo);

private:
    bool AddLine(char* pStart, char* pEnd, uint32_t dwLineEnd);

    char* const m_pch;
    char* const m_pEnd;
    const int m_nLineEnd;
    TextLineTable& m_arrLines;
    char* m_pStart; // the start of the line being split
    char* m_pSearch; // where the next LF is looked for
};
