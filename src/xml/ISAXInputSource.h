#pragma once

#include <climits>
#include <cstddef>

// The bytes of a document, handed to the reader piece by piece so that the
// whole text never has to be copied into one block.
class ISAXInputSource {
public:
    virtual ~ISAXInputSource() = default;
    // Copies up to nMax next bytes into pBuffer and returns how many; 0 at the end.
    virtual size_t Read(char* pBuffer, size_t nMax) = 0;
    // The parser starts a line at every line feed; a source whose own lines
    // may hold line feeds says so once the bytes read so far held one, and
    // then turns the parser's positions into its own line and column.
    virtual bool HasLineFeedsWithinLines() const { return false; }
    virtual void MapPosition(int& /*nLine*/, int& /*nColumn*/) {}
    // The source's number of lines, when it counts lines.
    virtual int LineCount() const { return INT_MAX; }
    // The bytes are UTF-8 decoded from another encoding, which the text's
    // declaration still names: the parser must not decode them again.
    virtual bool IsDecodedText() const { return false; }
};
