#include "textbuffer/TextDecoding.h"

#include "textbuffer/CIconvConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Room for the encoded text, checked against the file's a piece at a time.
constexpr size_t kCheckPiece = size_t(64) << 10;

size_t LineOf(const char* pch, size_t nLen)
{
    return static_cast<size_t>(std::count(pch, pch + nLen, '\n')) + 1;
}

std::string InvalidByte(unsigned char chByte, size_t nLine, const std::string& strEncoding)
{
    char szReason[160];
    std::snprintf(szReason, sizeof szReason, "Shown as bytes: byte 0x%02X at line %zu is not valid %s", chByte, nLine,
                  strEncoding.c_str());
    return szReason;
}

// At most three UTF-8 bytes a byte, a little more for the few encodings
// that give two characters for two bytes; untouched room of a mapped block
// costs nothing.
size_t RoomFor(size_t nBytes) { return nBytes * 3 + 64; }

bool Decode(std::string_view bytes, const std::string& strEncoding, CLargeBytes& out, std::string& strReason)
{
    CIconvConverter decoder("UTF-8", strEncoding.c_str());
    if (!decoder.IsOpen()) {
        strReason = "Shown as bytes: the encoding " + strEncoding + " is not known";
        return false;
    }
    out.resize(RoomFor(bytes.size()));
    const char* pIn = bytes.data();
    size_t nIn = bytes.size();
    size_t nDone = 0;
    for (;;) {
        char* pOut = out.data() + nDone;
        size_t nOut = out.size() - nDone;
        int nError = decoder.Convert(pIn, nIn, pOut, nOut);
        if (nError == 0)
            nError = decoder.Finish(pOut, nOut);
        nDone = out.size() - nOut;
        if (nError == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        if (nError != 0) {
            strReason = InvalidByte(static_cast<unsigned char>(*pIn), LineOf(out.data(), nDone), strEncoding);
            return false;
        }
        break;
    }
    out.resize(nDone);
    return true;
}

// Encodes text back a piece at a time and compares each with the file's.
bool EncodesBackTo(const CLargeBytes& text, std::string_view bytes, const std::string& strEncoding,
                   std::string& strReason)
{
    CIconvConverter encoder(strEncoding.c_str(), "UTF-8");
    std::string strPiece(kCheckPiece, '\0');
    const char* pIn = text.data();
    size_t nIn = text.size();
    size_t nChecked = 0;
    bool bFinished = false;
    while (encoder.IsOpen()) {
        char* pOut = strPiece.data();
        size_t nOut = strPiece.size();
        int nError = encoder.Convert(pIn, nIn, pOut, nOut);
        if (nError == 0) {
            nError = encoder.Finish(pOut, nOut);
            bFinished = nError == 0;
        }
        const size_t nLen = strPiece.size() - nOut;
        if ((nError != 0 && nError != E2BIG) || bytes.substr(nChecked, nLen) != std::string_view(strPiece.data(), nLen))
            break;
        nChecked += nLen;
        if (bFinished) {
            if (nChecked == bytes.size())
                return true;
            break;
        }
    }
    strReason = "Shown as bytes: the text would not be saved as the same " + strEncoding + " bytes (line " +
                std::to_string(LineOf(text.data(), static_cast<size_t>(pIn - text.data()))) + ")";
    return false;
}

} // namespace

bool DecodeToUtf8(std::string_view bytes, const std::string& strEncoding, CLargeBytes& out, std::string& strReason)
{
    CLargeBytes text;
    if (!Decode(bytes, strEncoding, text, strReason) || !EncodesBackTo(text, bytes, strEncoding, strReason))
        return false;
    out.swap(text);
    return true;
}
