#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The lines of a text that is being inserted, one after the other.
class CTextSegments {
public:
    virtual ~CTextSegments() = default;
    // The next line's characters; false when there are no more lines.
    virtual bool Next(std::string_view& seg) = 0;
    // The line-end bits of the line that the segment Next gave last starts
    // (not asked of the first, which joins a line that keeps its own); 0,
    // the document's style, for a typed or pasted text.
    virtual uint32_t LineEndBits() const { return 0; }
};

// A typed or pasted text: a line ends at CR or CR LF; a lone LF is an
// ordinary character. A text ending in a line end ends with an empty line.
class CLineEndSegments : public CTextSegments {
public:
    explicit CLineEndSegments(const char* pszText) : m_pch(pszText ? pszText : "") {}
    bool Next(std::string_view& seg) override;

private:
    const char* m_pch;
    bool m_bDone = false;
};

// A text whose line breaks are known: each offset in arrBreaks is that of a
// CR LF pair standing for a break; every other byte belongs to its line.
// arrLineEnds, when not empty, holds the shifted line-end bits of the line
// after each break.
class CBreakSegments : public CTextSegments {
public:
    CBreakSegments(std::string_view text, const std::vector<int>& arrBreaks, const std::vector<uint8_t>& arrLineEnds)
        : m_text(text), m_arrBreaks(arrBreaks), m_arrLineEnds(arrLineEnds)
    {
    }
    bool Next(std::string_view& seg) override;
    uint32_t LineEndBits() const override;

private:
    std::string_view m_text;
    const std::vector<int>& m_arrBreaks;
    const std::vector<uint8_t>& m_arrLineEnds;
    size_t m_nNext = 0;
    size_t m_nPos = 0;
    size_t m_nGiven = 0; // segments given so far
    bool m_bDone = false;
};
