#include "textbuffer/TextDecoding.h"

#include "textbuffer/TextConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// Bytes decoded between two checks: the bytes and their text are still in
// the cache when the text is encoded back and compared with them.
constexpr size_t kDecodePiece = size_t(256) << 10;
// Room for the text encoded back, compared with the file's a piece at a time.
constexpr size_t kCheckPiece = size_t(64) << 10;

size_t LineFeedsIn(std::string_view bytes) { return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')); }

DECODEFAILURE NotTheSameBytes(std::string_view bytes, size_t nAt, const std::string& strEncoding)
{
    DECODEFAILURE failure;
    failure.nLine = LineFeedsIn(bytes.substr(0, nAt));
    failure.strReason = "Shown as bytes: the text would not be saved as the same " + strEncoding + " bytes (line " +
                        std::to_string(failure.nLine + 1) + ")";
    return failure;
}

DECODEFAILURE InvalidByte(std::string_view bytes, size_t nAt, const std::string& strEncoding)
{
    if (nAt >= bytes.size())
        return NotTheSameBytes(bytes, nAt, strEncoding); // its last state could not be left
    DECODEFAILURE failure;
    failure.nLine = LineFeedsIn(bytes.substr(0, nAt));
    char szReason[160];
    std::snprintf(szReason, sizeof szReason, "Shown as bytes: byte 0x%02X at line %zu is not valid %s",
                  static_cast<unsigned char>(bytes[nAt]), failure.nLine + 1, strEncoding.c_str());
    failure.strReason = szReason;
    return failure;
}

// At most three UTF-8 bytes a byte, a little more for the few encodings
// that give two characters for two bytes; untouched room of a mapped block
// costs nothing.
size_t RoomFor(size_t nBytes) { return nBytes * 3 + 64; }

// Encodes the decoded text back as it comes and compares it with the bytes
// it was decoded from.
class CEncodeBack {
public:
    CEncodeBack(ITextConverter& encoder, std::string_view bytes) : m_encoder(encoder), m_bytes(bytes) {}

    // Encodes text up to nTo; false as soon as that differs from the bytes,
    // or, bLast, when it ends before them.
    bool Take(const CLargeBytes& text, size_t nTo, bool bLast)
    {
        const char* pIn = text.data() + m_nText;
        size_t nIn = nTo - m_nText;
        for (;;) {
            char* pOut = m_arrPiece;
            size_t nOut = sizeof m_arrPiece;
            int nError = m_encoder.Convert(pIn, nIn, pOut, nOut);
            if (nError == EINVAL && !bLast)
                nError = 0; // the rest of the character comes with the next piece
            const bool bFinishing = bLast && nError == 0;
            if (bFinishing)
                nError = m_encoder.Finish(pOut, nOut);
            m_nText = static_cast<size_t>(pIn - text.data());
            const size_t nLen = sizeof m_arrPiece - nOut;
            if ((nError != 0 && nError != E2BIG) || m_bytes.substr(m_nChecked, nLen) != std::string_view(m_arrPiece, nLen))
                return false;
            m_nChecked += nLen;
            if (nError == 0)
                return !bFinishing || m_nChecked == m_bytes.size();
        }
    }
    // How far the bytes matched.
    size_t Checked() const { return m_nChecked; }

private:
    ITextConverter& m_encoder;
    std::string_view m_bytes;
    size_t m_nText = 0;
    size_t m_nChecked = 0;
    char m_arrPiece[kCheckPiece];
};

} // namespace

bool DecodeToUtf8(std::string_view bytes, const std::string& strEncoding, CLargeBytes& out, DECODEFAILURE& failure)
{
    const std::unique_ptr<ITextConverter> pDecoder = OpenTextConverter("UTF-8", strEncoding.c_str());
    std::unique_ptr<ITextConverter> pEncoder;
    if (pDecoder && !pDecoder->RoundTrips())
        pEncoder = OpenTextConverter(strEncoding.c_str(), "UTF-8");
    if (!pDecoder || (!pDecoder->RoundTrips() && !pEncoder)) {
        failure = DECODEFAILURE();
        failure.strReason = "Shown as bytes: the encoding " + strEncoding + " is not known";
        return false;
    }
    const auto pCheck = pEncoder ? std::make_unique<CEncodeBack>(*pEncoder, bytes) : nullptr;
    CLargeBytes text;
    text.resize(RoomFor(bytes.size()));
    size_t nIn = 0;
    size_t nDone = 0;
    for (;;) {
        const size_t nPiece = std::min(bytes.size() - nIn, kDecodePiece);
        const bool bLastPiece = nIn + nPiece == bytes.size();
        const char* pIn = bytes.data() + nIn;
        size_t nLeft = nPiece;
        char* pOut = text.data() + nDone;
        size_t nOut = text.size() - nDone;
        int nError = pDecoder->Convert(pIn, nLeft, pOut, nOut);
        const bool bFinishing = bLastPiece && nError == 0;
        if (bFinishing)
            nError = pDecoder->Finish(pOut, nOut);
        else if (nError == EINVAL && !bLastPiece)
            nError = 0; // the rest of the character is in the next piece
        nIn = static_cast<size_t>(pIn - bytes.data());
        nDone = static_cast<size_t>(pOut - text.data());
        if (nError == E2BIG) {
            text.resize(text.size() * 2);
            continue;
        }
        if (nError != 0) {
            failure = InvalidByte(bytes, nIn, strEncoding);
            return false;
        }
        if (pCheck && !pCheck->Take(text, nDone, bFinishing)) {
            failure = NotTheSameBytes(bytes, pCheck->Checked(), strEncoding);
            return false;
        }
        if (bFinishing)
            break;
    }
    text.resize(nDone);
    out.swap(text);
    return true;
}
