// The converter between UTF-8 and UTF-16 or UTF-32 gives the bytes iconv
// gives and refuses what iconv refuses, however little room it is given.
#include "textbuffer/CIconvConverter.h"
#include "textbuffer/CUnicodeConverter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace {

const char* const kForms[] = {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"};

// Converts the whole input with at most nRoom bytes of output a call: the
// error that stopped it (0 when none) and the output.
std::pair<int, std::string> ConvertAll(ITextConverter& converter, const std::string& strIn, size_t nRoom)
{
    std::string strOut;
    const char* pIn = strIn.data();
    size_t nIn = strIn.size();
    for (;;) {
        std::string strPiece(nRoom, '\0');
        char* pOut = strPiece.data();
        size_t nOut = nRoom;
        const int nError = converter.Convert(pIn, nIn, pOut, nOut);
        strOut.append(strPiece.data(), nRoom - nOut);
        if (nError != E2BIG)
            return {nError, strOut};
    }
}

// Texts of ASCII runs long and short, at every offset, among characters
// of one to four UTF-8 bytes and their edges.
std::vector<std::string> MixedTexts()
{
    const char* const kPieces[] = {"a", "<item id=\"n1\">", "abcdefghijklmnopq", "\x7f", "\u0080", "\u00e9", "\u07ff",
                                   "\u0800", "\u0a0a", "\u65e5\u672c", "\ud7ff", "\ue000", "\uffff", "\U00010000",
                                   "\U0001F600", "\U0010FFFF", "\r\n", "\n"};
    std::mt19937 rng(7);
    std::vector<std::string> arrTexts = {""};
    for (int i = 0; i < 400; ++i) {
        std::string strText;
        const size_t nPieces = rng() % 12;
        for (size_t j = 0; j < nPieces; ++j)
            strText += kPieces[rng() % std::size(kPieces)];
        arrTexts.push_back(strText);
    }
    return arrTexts;
}

TEST(UnicodeConverter, EncodesAndDecodesAsIconvDoes)
{
    const std::vector<std::string> arrTexts = MixedTexts();
    for (const char* pszForm : kForms) {
        SCOPED_TRACE(pszForm);
        for (const std::string& strText : arrTexts) {
            SCOPED_TRACE(strText);
            CIconvConverter iconvEncoder(pszForm, "UTF-8");
            const auto [nIconvError, strExpected] = ConvertAll(iconvEncoder, strText, 1 << 16);
            ASSERT_EQ(nIconvError, 0);
            for (size_t nRoom : {size_t(4), size_t(7), size_t(1) << 16}) {
                const auto pEncoder = CUnicodeConverter::Open(pszForm, "UTF-8");
                EXPECT_EQ(ConvertAll(*pEncoder, strText, nRoom), std::make_pair(0, strExpected)) << nRoom;
                const auto pDecoder = CUnicodeConverter::Open("UTF-8", pszForm);
                EXPECT_EQ(ConvertAll(*pDecoder, strExpected, nRoom), std::make_pair(0, strText)) << nRoom;
            }
        }
    }
}

TEST(UnicodeConverter, RefusesWhatIsNotACharacterAsIconvDoes)
{
    using namespace std::string_literals;
    const struct {
        const char* pszFrom;
        std::string strIn;
        int nError;
        size_t nTaken; // bytes converted before the refusal
    } cases[] = {
        {"UTF-16LE", "a\0\x00\xD8"s, EINVAL, 2},          // a high surrogate, then the end
        {"UTF-16LE", "\x00\xD8\x41\x00"s, EILSEQ, 0},     // a high surrogate, then not a low one
        {"UTF-16BE", "\x00\x41\xDC\x00"s, EILSEQ, 2},     // a low surrogate alone
        {"UTF-16BE", "\x00\x41\x00"s, EINVAL, 2},         // half a unit
        {"UTF-32LE", "\x00\x00\x11\x00"s, EILSEQ, 0},     // beyond U+10FFFF
        {"UTF-32BE", "\x00\x00\xD8\x00"s, EILSEQ, 0},     // a surrogate
        {"UTF-8", "ab\xC0\x80"s, EILSEQ, 2},              // an overlong form
        {"UTF-8", "\xED\xA0\x80"s, EILSEQ, 0},            // a surrogate
        {"UTF-8", "\xF4\x90\x80\x80"s, EILSEQ, 0},        // beyond U+10FFFF
        {"UTF-8", "abcdefghij\x80"s, EILSEQ, 10},         // a continuation byte alone
        {"UTF-8", "\xFF"s, EILSEQ, 0},
        {"UTF-8", "a\xE6\x97"s, EINVAL, 1},               // cut off
        {"UTF-8", "\xE6\x97z"s, EILSEQ, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.strIn));
        const bool bDecoding = std::string(c.pszFrom) != "UTF-8";
        for (const char* pszForm : kForms) {
            if (bDecoding && std::string(c.pszFrom) != pszForm)
                continue;
            SCOPED_TRACE(pszForm);
            const char* pszTo = bDecoding ? "UTF-8" : pszForm;
            const auto pConverter = CUnicodeConverter::Open(pszTo, c.pszFrom);
            const auto [nError, strOut] = ConvertAll(*pConverter, c.strIn, 64);
            EXPECT_EQ(nError, c.nError);
            CIconvConverter iconvConverter(pszTo, c.pszFrom);
            EXPECT_EQ(ConvertAll(iconvConverter, c.strIn, 64).first, c.nError);
            CIconvConverter iconvTaken(pszTo, c.pszFrom);
            EXPECT_EQ(strOut, ConvertAll(iconvTaken, c.strIn.substr(0, c.nTaken), 64).second);
        }
    }
}

TEST(UnicodeConverter, TellsHowMuchOfATextIsUtf8)
{
    const struct {
        const char* pszText;
        size_t nValid;
    } cases[] = {
        {"", 0},
        {"abcdefghijklmnop\xC3\xA9", 18},
        {"abcdefghijklmnop\xC3", 16},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80!", 11},
        {"abc\xED\xA0\x80", 3},
        {"abcdefgh\xC0\xAF", 8},
        {"\xE6\x97\xA5\xE6\x9C", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        for (const char* pszForm : kForms)
            EXPECT_EQ(CUnicodeConverter::Open(pszForm, "UTF-8")->Convertible(c.pszText, std::strlen(c.pszText)), c.nValid)
                << pszForm;
    }
}

} // namespace
