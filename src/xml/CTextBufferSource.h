#pragma once

#include "xml/CLineFeedMap.h"
#include "xml/ISAXInputSource.h"

#include <cstddef>
#include <string_view>

class CTextBuffer;

// The text of a buffer as the reader sees it: each line followed by its own
// line end, read straight from the lines without a copy of the whole text. A line may hold line feeds of its own (a lone LF in an
// LF CR text, or one typed in); the parser's positions are mapped back.
class CTextBufferSource : public ISAXInputSource {
public:
    explicit CTextBufferSource(const CTextBuffer& buffer);
    size_t Read(char* pBuffer, size_t nMax) override;
    bool HasLineFeedsWithinLines() const override { return !m_lineFeeds.IsEmpty(); }
    void MapPosition(int& nLine, int& nColumn) override;
    int LineCount() const override;
    bool IsDecodedText() const override;
    // The bytes Read hands over in all.
    size_t Length() const;

private:
    struct CURSOR {
        int nLine = 0;
        size_t nOffset = 0; // bytes of line nLine and its line end already read
    };
    // Where a part of a line with line feeds starts.
    struct LINEPART {
        int nLine;
        int nPart;
        size_t nBytes;
    };

    std::string_view LineEndOf(int nLine) const;
    template <class Piece> size_t Walk(CURSOR& cursor, size_t nMax, Piece piece) const;
    size_t LineEndFeedsBefore(const CURSOR& cursor) const;
    void AddLineFeedsWithinLines(CURSOR cursor, size_t nCount);
    size_t BytesBeforePart(int nLine, int nPart);

    const CTextBuffer& m_buffer;
    const std::string_view m_docLineEnd;
    CURSOR m_cursor;
    CLineFeedMap m_lineFeeds;
    LINEPART m_lastPart = {-1, 0, 0};
};
