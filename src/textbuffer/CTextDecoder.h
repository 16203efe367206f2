#pragma once

#include "textbuffer/LargeBlock.h"
#include "textbuffer/TextConverter.h"

#include <cstddef>
#include <memory>
#include <string>

// Decodes a file's bytes, handed over in pieces as they are read, into
// UTF-8 text, but only as long as encoding that text back gives exactly
// those bytes: what the decoder cannot prove by itself is encoded back at
// once and compared with the bytes while both are in the cache. A
// character split between two pieces is decoded whole.
class CTextDecoder {
public:
    explicit CTextDecoder(const std::string& strEncoding);

    // False when the encoding is not known (then nothing decodes).
    bool IsOpen() const { return m_pDecoder != nullptr; }
    // Decodes the next nLen bytes, appending their text to text[0, nText),
    // which grows when it must; bLast: the bytes end with these. False at
    // the first byte that is not decoded exactly; throws std::bad_alloc.
    bool Decode(const char* pch, size_t nLen, bool bLast, CLargeBytes& text, size_t& nText);
    // After a failure: how many bytes went before the one it stopped at.
    size_t FailedAt() const { return m_nFailedAt; }
    // What the status bar says about the failure, nLine (0-based) being
    // the line of the bytes, as shown, that holds the byte at FailedAt.
    std::string FailureReason(size_t nLine) const;

private:
    bool Convert(const char*& pIn, size_t& nIn, bool bLast, CLargeBytes& text, size_t& nText);
    bool EncodeBack(const CLargeBytes& text, size_t nText, bool bLast);
    bool FailAfterCheck(const CLargeBytes& text, size_t nText);
    bool Match(const char* pch, size_t nLen);
    void HoldUnmatched();
    bool Fail(bool bInvalid, size_t nAt, unsigned char chByte = 0);

    std::string m_strEncoding;
    std::unique_ptr<ITextConverter> m_pDecoder;
    // Encodes the text back; null when the decoder is exact by itself.
    std::unique_ptr<ITextConverter> m_pEncoder;
    std::string m_strCarry; // the start of a character cut off at the end of a piece
    size_t m_nTaken = 0;    // bytes decoded so far
    // The bytes taken but not yet matched by the text encoded back: first
    // those held from earlier pieces, then those of the piece at hand.
    std::string m_strHeld;
    size_t m_nHeldMatched = 0;
    const char* m_pPiece = nullptr;
    size_t m_nPieceTaken = 0;
    size_t m_nPieceMatched = 0;
    size_t m_nMatched = 0;     // bytes matched so far
    size_t m_nTextEncoded = 0; // of the text, how much was encoded back
    std::string m_strEncoded;  // a piece of it
    size_t m_nFailedAt = 0;
    bool m_bInvalid = false;
    unsigned char m_chFailed = 0;
};
