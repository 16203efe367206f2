#pragma once

#include "textbuffer/TextLine.h"

#include <cstddef>

// Splits the bytes of a loaded file into lines.
class CLineSplitter {
public:
    // The first chunk of the file, where a CR after an LF is looked for no
    // further than its end.
    static constexpr size_t kDetectLength = 32768;

    // The style of the first LF, wherever it lies: CR LF when a CR stands
    // before it (or when there is no LF at all), LF CR when a CR follows it,
    // else a lone LF.
    static int DetectLineEnd(const char* pch, size_t nLen);

    // Appends the lines of pch[0, nLen) to arrLines; the lines point into
    // pch, which must outlive them. Every terminator of the style ends a
    // line; in a CR LF file a lone LF does too. All other bytes, NUL
    // included, stay characters of their line. Returns false, with errno
    // EFBIG, when a line or the number of lines is too large to hold.
    static bool Split(char* pch, size_t nLen, int nLineEnd, TextLineTable& arrLines);

private:
    static size_t CountLineFeeds(const char* pch, size_t nLen);
};
