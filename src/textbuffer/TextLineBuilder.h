#pragma once

#include "textbuffer/TextLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds the lines of a new text from pieces, beside the text it is to
// replace: short lines are packed into shared blocks a few megabytes at a
// time, a long line grows in a block of its own without being copied
// again, and a line that stays as it was is moved over as it is.
class CTextLineBuilder {
public:
    explicit CTextLineBuilder(size_t nLinesExpected);
    CTextLineBuilder(const CTextLineBuilder&) = delete;
    CTextLineBuilder& operator=(const CTextLineBuilder&) = delete;
    ~CTextLineBuilder();

    // Appends to the line being built; std::length_error past the longest line.
    void Append(const char* pch, size_t nLen);
    void AddFlags(uint32_t dwFlags) { m_dwFlags |= dwFlags; }
    // Ends the line being built with the terminator dwEndBits (LineEndBits)
    // and starts the next one.
    void EndLine(uint32_t dwEndBits);
    bool AtLineStart() const { return LineLength() == 0; }
    // The line being built: its index and its length so far.
    size_t LineIndex() const { return m_arrLines.size(); }
    size_t LineLength() const { return m_pchLong ? m_nLongLength : m_strBatch.size() - m_nLineStart; }
    // At a line start: line nSource of the text being replaced, flags
    // dwFlags and all, is the line being built, which ends there. It is
    // moved over when the new text is put in place.
    void MoveLine(size_t nSource, uint32_t dwFlags);
    // Ends the last line (it has no terminator) and exchanges the new lines with arrLines, the
    // text being replaced, after moving over the lines that stay. Only the
    // start of this may fail (std::bad_alloc), and then nothing changed.
    void Finish(TextLineTable& arrLines);

private:
    static constexpr size_t kBatchBytes = size_t(4) << 20;
    static constexpr size_t kLongLine = size_t(1) << 20;

    void StartLongLine(size_t nMore);
    void GrowLongLine(size_t nMore);
    void FlushBatch();
    void FreeLongLine() noexcept;

    TextLineTable m_arrLines;
    // Short lines since the last flush, end to end, and for each one its
    // place in m_arrLines and where its bytes end.
    struct BATCHED {
        size_t nLine;
        size_t nEnd;
    };
    std::string m_strBatch;
    std::vector<BATCHED> m_arrBatched;
    // Kept from batch to batch: fresh memory for each would cost its pages again.
    std::vector<std::string_view> m_arrTexts;
    std::vector<TEXTLINE> m_arrMade;
    // Lines that stay: their place here and in the text being replaced.
    struct MOVED {
        size_t nLine;
        size_t nSource;
    };
    std::vector<MOVED> m_arrMoved;
    size_t m_nLineStart = 0;
    uint32_t m_dwFlags = 0;
    // The line being built once it is long.
    char* m_pchLong = nullptr;
    size_t m_nLongLength = 0;
    size_t m_nLongCapacity = 0;
};
