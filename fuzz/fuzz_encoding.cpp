// Converts arbitrary bytes between UTF-8 and UTF-16 or UTF-32 with the
// converter written here and with iconv, checking that both take the same
// bytes and give the same text, and that what decodes encodes back into
// the same bytes; then decodes them, in one of several encodings, whole and
// in pieces of an arbitrary size, which must give the same text or both
// fail.
#include "support/FuzzCheck.h"
#include "textbuffer/CIconvConverter.h"
#include "textbuffer/CTextDecoder.h"
#include "textbuffer/CUnicodeConverter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <string>

namespace {

const char* const kForms[] = {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"};
// Stateful, combining and two-sequences-for-one-character encodings among them.
const char* const kEncodings[] = {"UTF-16LE", "UTF-32BE", "ISO-8859-1", "SHIFT_JIS",
                                  "CP932",    "EUC-JP",   "ISO-2022-JP", "CP1255"};

struct CONVERTED {
    bool bRefused;
    size_t nTaken;
    std::string strOut;
};

CONVERTED ConvertAll(ITextConverter& converter, const std::string& strIn)
{
    std::string strOut;
    const char* pIn = strIn.data();
    size_t nIn = strIn.size();
    for (;;) {
        char arrOut[64];
        char* pOut = arrOut;
        size_t nOut = sizeof arrOut;
        const int nError = converter.Convert(pIn, nIn, pOut, nOut);
        strOut.append(arrOut, sizeof arrOut - nOut);
        if (nError != E2BIG)
            return {nError != 0, strIn.size() - nIn, strOut};
    }
}

void CheckLikeIconv(const char* pszTo, const char* pszFrom, const std::string& strIn)
{
    const auto pOurs = CUnicodeConverter::Open(pszTo, pszFrom);
    CIconvConverter theirs(pszTo, pszFrom);
    const CONVERTED ours = ConvertAll(*pOurs, strIn);
    const CONVERTED expected = ConvertAll(theirs, strIn);
    FUZZ_CHECK(ours.bRefused == expected.bRefused);
    FUZZ_CHECK(ours.nTaken == expected.nTaken);
    FUZZ_CHECK(ours.strOut == expected.strOut);
    const auto pBack = CUnicodeConverter::Open(pszFrom, pszTo);
    const CONVERTED back = ConvertAll(*pBack, ours.strOut);
    FUZZ_CHECK(!back.bRefused && back.strOut == strIn.substr(0, ours.nTaken));
}

struct DECODED {
    bool bDecoded;
    size_t nFailedAt;
    std::string strText;
};

DECODED DecodeInPieces(const char* pszEncoding, const std::string& strBytes, size_t nPiece)
{
    CTextDecoder decoder(pszEncoding);
    FUZZ_CHECK(decoder.IsOpen());
    CLargeBytes text(8);
    size_t nText = 0;
    size_t nAt = 0;
    do {
        const size_t nLen = std::min(nPiece, strBytes.size() - nAt);
        if (!decoder.Decode(strBytes.data() + nAt, nLen, nAt + nLen == strBytes.size(), text, nText))
            return {false, decoder.FailedAt(), {}};
        nAt += nLen;
    } while (nAt < strBytes.size());
    return {true, 0, std::string(text.data(), nText)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzedDataProvider input(pData, nSize);
    const char* pszForm = kForms[input.ConsumeIntegralInRange<size_t>(0, std::size(kForms) - 1)];
    const char* pszEncoding = kEncodings[input.ConsumeIntegralInRange<size_t>(0, std::size(kEncodings) - 1)];
    const size_t nPiece = input.ConsumeIntegralInRange<size_t>(1, 9);
    const std::string strBytes = input.ConsumeRemainingBytesAsString();

    CheckLikeIconv("UTF-8", pszForm, strBytes);
    CheckLikeIconv(pszForm, "UTF-8", strBytes);

    const DECODED whole = DecodeInPieces(pszEncoding, strBytes, strBytes.size() + 1);
    const DECODED pieces = DecodeInPieces(pszEncoding, strBytes, nPiece);
    FUZZ_CHECK(whole.bDecoded == pieces.bDecoded);
    FUZZ_CHECK(whole.strText == pieces.strText);
    // iconv may stop a byte apart on an escape sequence it is given whole
    // or cut; the converter written here may not.
    if (CUnicodeConverter::Open("UTF-8", pszEncoding))
        FUZZ_CHECK(whole.nFailedAt == pieces.nFailedAt);
    return 0;
}
