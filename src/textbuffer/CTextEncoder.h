#pragma once

#include "textbuffer/TextConverter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// Encodes UTF-8 text, handed over in pieces, into a file's encoding and
// hands the encoded bytes on in pieces. A character split between two
// pieces is encoded whole.
class CTextEncoder {
public:
    using WriteFunc = std::function<bool(const char* pch, size_t nLen)>;

    CTextEncoder(const std::string& strEncoding, const WriteFunc& fnWrite);

    // False when fnWrite refuses a piece, or at a character the encoding
    // cannot hold (Unencodable() then tells where).
    bool Write(const char* pch, size_t nLen);
    bool Finish();
    // How many bytes of the text were taken before the character the
    // encoding cannot hold; -1 while there is none.
    long long Unencodable() const { return m_nUnencodable; }

private:
    bool Encode(const char*& pIn, size_t& nIn, bool bLast);
    bool Flush(char* pOut);

    std::unique_ptr<ITextConverter> m_pEncoder;
    const WriteFunc& m_fnWrite;
    std::string m_strOut;
    std::string m_strCarry; // the start of a character cut off at the end of a piece
    size_t m_nTaken = 0;
    long long m_nUnencodable = -1;
};
