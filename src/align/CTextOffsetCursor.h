#pragma once

#include "base/Geometry.h"

#include <algorithm>
#include <cstdint>

class CTextBuffer;

// A buffer's text as the parser reads it, every line but the last followed
// by its own terminator, walked forward by byte offset.
class CTextOffsetCursor {
public:
    explicit CTextOffsetCursor(const CTextBuffer& buffer) : m_buffer(buffer) {}

    // Moves to nOffset, which is no smaller than the offset before; false
    // past the end of the text.
    bool MoveTo(uint64_t nOffset);
    uint64_t Offset() const { return m_nOffset; }
    // Where the cursor stands; within a terminator, at the end of its line.
    CPoint Position() const { return CPoint(std::min(m_nChar, LineLength()), m_nLine); }
    // Moves on over whitespace, no further than nEnd; true when it got there.
    bool SkipWhitespace(uint64_t nEnd);
    // Whether the bytes from the cursor on are str; a line's characters only.
    bool StartsWith(const char* psz) const;

private:
    int LineLength() const;
    int TerminatorLength() const;

    const CTextBuffer& m_buffer;
    int m_nLine = 0;
    int m_nChar = 0; // past the line's length: within its terminator
    uint64_t m_nOffset = 0;
};
