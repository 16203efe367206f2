#pragma once

#include "xml/ISAXInputSource.h"

#include <cstddef>
#include <string_view>

class CTextBuffer;

// The text of a buffer as the reader sees it: its lines joined with the
// buffer's own line end, read straight from the lines without a copy of
// the whole text.
class CTextBufferSource : public ISAXInputSource {
public:
    explicit CTextBufferSource(const CTextBuffer& buffer);
    size_t Read(char* pBuffer, size_t nMax) override;

private:
    const CTextBuffer& m_buffer;
    const std::string_view m_strLineEnd;
    int m_nLine = 0;
    size_t m_nOffset = 0; // bytes of line m_nLine and its line end already read
};
