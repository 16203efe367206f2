// Files in UTF-16 and legacy encodings: decoded into UTF-8, saved back in
// their own encoding.
#include "BufferTestSupport.h"
#include "textbuffer/CTextDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

std::string Fixture(const std::string& strName) { return std::string(QUILLET_TEST_DATA) + "/encodings/" + strName; }

std::string FileBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void Load(CTextBuffer& buffer, const std::string& strPath)
{
    ASSERT_TRUE(buffer.LoadText(strPath.c_str(), LINEEND_DETECT)) << strPath;
}

// Every fixture holds an XML declaration on its first line and CR LF line
// ends; the wide ones hold characters with 0x0A bytes (U+010A, U+0A0A).
struct ENCODEDFILE {
    const char* pszFile;
    const char* pszLabel;
    int nLine;           // a line holding
    const char* pszText; // this text, in UTF-8
    const char* pszTyped; // characters the encoding holds
};

const ENCODEDFILE kEncodedFiles[] = {
    {"utf16le-bom.xml", "UTF-16LE", 2, "<t>\u65e5\u672c\u8a9e \u010a\u0a0a \U0001F600</t>", "\u00fc\U0001F600"},
    {"utf16be-bom.xml", "UTF-16BE", 2, "<t>\u65e5\u672c\u8a9e \u010a\u0a0a \U0001F600</t>", "\u00fc"},
    {"utf16le.xml", "UTF-16LE", 1, "<r a=\"caf\u00e9\">", "\u00fc"},
    {"utf16be.xml", "UTF-16BE", 3, "<u/>", "\u00fc"},
    {"iso-8859-1.xml", "ISO-8859-1", 2, "<t>na\u00efve \u00bd</t>", "\u00fc"},
    {"windows-1252.xml", "windows-1252", 2, "\u20ac \u201cquoted\u201d \u2013 caf\u00e9", "\u2014"},
    {"koi8-r.xml", "KOI8-R", 2, "<t>\u041f\u0440\u0438\u0432\u0435\u0442</t>", "\u0434"},
    {"shift_jis.xml", "Shift_JIS", 2, "<t>\u65e5\u672c\u8a9e\u3068\uff76\uff85</t>", "\u8a9e"},
    {"euc-jp.xml", "EUC-JP", 2, "<t>\u65e5\u672c\u8a9e\u3068\u304b\u306a</t>", "\u304b"},
    {"iso-2022-jp.xml", "ISO-2022-JP", 2, "<t>\u65e5\u672c\u8a9e</t> <t>abc</t>", "\u8a9e"},
    {"big5.xml", "Big5", 2, "<t>\u4e2d\u6587\u5b57</t>", "\u6587"},
    // Encodings whose decoder holds a letter back until it knows whether a
    // combining mark follows.
    {"windows-1255.xml", "windows-1255", 2, "<t>\u05e9\u05dc\u05d5\u05dd abc \u05e9\u05b8\u05dc</t>", "\u05d0"},
    {"windows-1258.xml", "windows-1258", 2, "<t>Ti\u1ebfng Vi\u1ec7t abc</t>", "\u00e2"},
    {"utf32le-bom.xml", "UTF-32LE", 2, "<t>\u65e5\u672c\u8a9e \u010a\u0a0a \U0001F600</t>", "\u00fc\U0001F600"},
    {"utf32be-bom.xml", "UTF-32BE", 2, "<t>\u65e5\u672c\u8a9e \u010a\u0a0a \U0001F600</t>", "\U0001F600"},
    {"utf32le.xml", "UTF-32LE", 1, "<r a=\"caf\u00e9\">", "\u00fc"},
};

TEST(Encoding, EncodedFilesAreDecodedAndSavedBackByteForByte)
{
    for (const ENCODEDFILE& f : kEncodedFiles) {
        SCOPED_TRACE(f.pszFile);
        CTextBuffer buffer;
        Load(buffer, Fixture(f.pszFile));
        EXPECT_EQ(buffer.Encoding().Label(), f.pszLabel);
        EXPECT_FALSE(buffer.Encoding().bAsBytes);
        EXPECT_EQ(buffer.LineEndStyle(), LINEEND_CRLF);
        ASSERT_GT(buffer.LineCount(), f.nLine);
        EXPECT_EQ(Lines(buffer)[0].rfind("<?xml version=\"1.0\" encoding=", 0), 0u);
        EXPECT_NE(Lines(buffer)[f.nLine].find(f.pszText), std::string::npos) << Lines(buffer)[f.nLine];
        EXPECT_TRUE(Written(buffer) == FileBytes(Fixture(f.pszFile))) << "not saved back byte for byte";
    }
}

// What is typed is saved in the file's encoding: the saved file decodes to
// the edited text, in the same encoding.
TEST(Encoding, TypedCharactersAreSavedInTheFilesEncoding)
{
    CTempDir dir;
    for (const ENCODEDFILE& f : kEncodedFiles) {
        SCOPED_TRACE(f.pszFile);
        CTextBuffer buffer;
        Load(buffer, Fixture(f.pszFile));
        int nEndLine = 0;
        int nEndChar = 0;
        ASSERT_TRUE(buffer.InsertString(nullptr, f.nLine, 0, f.pszTyped, nEndLine, nEndChar, EA_TYPING));
        ASSERT_TRUE(buffer.InsertString(nullptr, 1, 0, "\r", nEndLine, nEndChar, EA_TYPING));
        EXPECT_TRUE(buffer.IsEncodable());
        const std::string strSaved = Written(buffer);
        CTextBuffer reloaded;
        Load(reloaded, dir.Write(f.pszFile, strSaved));
        EXPECT_EQ(reloaded.Encoding().Label(), f.pszLabel);
        EXPECT_EQ(Lines(reloaded), Lines(buffer));
    }
    // Latin-1 holds ü as the one byte 0xFC.
    CTextBuffer buffer;
    Load(buffer, Fixture("iso-8859-1.xml"));
    int nEndLine = 0;
    int nEndChar = 0;
    ASSERT_TRUE(buffer.InsertString(nullptr, 2, 0, "\u00fc", nEndLine, nEndChar, EA_TYPING));
    const std::string strSaved = Written(buffer);
    std::string strExpected = FileBytes(Fixture("iso-8859-1.xml"));
    strExpected.insert(strExpected.find("  <t>"), "\xFC");
    EXPECT_EQ(strSaved, strExpected);
}

// Both the check before a save and the save itself stop at the first
// character the encoding cannot hold: for UTF-16 and UTF-32, bytes that
// are not UTF-8.
TEST(Encoding, ACharacterTheEncodingLacksStopsTheSaveAndIsNamed)
{
    const struct {
        const char* pszFile;
        CPoint ptTyped;
        const char* pszTyped;
        CPoint ptUnencodable;
        const char* pszUnwritten; // bytes that must not reach the file
    } cases[] = {
        {"iso-8859-1.xml", CPoint(5, 2), "x\u65e5y\u672c", CPoint(6, 2), "\xE6\x97\xA5"},
        {"utf16le-bom.xml", CPoint(2, 3), "ab\xFF", CPoint(4, 3), "\xFF"},
        {"utf32be-bom.xml", CPoint(0, 4), "\xED\xA0\x80", CPoint(0, 4), "\xED"},
        {"utf16be.xml", CPoint(3, 2), "\xC3", CPoint(3, 2), "\xC3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFile);
        CTextBuffer buffer;
        Load(buffer, Fixture(c.pszFile));
        EXPECT_TRUE(buffer.IsEncodable());
        int nEndLine = 0;
        int nEndChar = 0;
        ASSERT_TRUE(buffer.InsertString(nullptr, c.ptTyped.y, c.ptTyped.x, c.pszTyped, nEndLine, nEndChar, EA_TYPING));
        CPoint ptChecked(-1, -1);
        EXPECT_FALSE(buffer.IsEncodable(&ptChecked));
        EXPECT_EQ(ptChecked, c.ptUnencodable);
        std::string strWritten;
        CPoint ptWritten(-1, -1);
        EXPECT_FALSE(buffer.WriteSavedText(
            [&strWritten](const char* pch, size_t nLen) {
                strWritten.append(pch, nLen);
                return true;
            },
            &ptWritten));
        EXPECT_EQ(ptWritten, c.ptUnencodable);
        EXPECT_EQ(strWritten.find(c.pszUnwritten, buffer.Encoding().ByteOrderMarkLength()), std::string::npos)
            << "bytes written that the file cannot hold";
    }
    // A character cut in two, and bytes that are not UTF-8 among lines as
    // they were loaded, given an encoding afterwards.
    CTextBuffer buffer;
    Load(buffer, Fixture("utf16le-bom.xml"));
    ASSERT_TRUE(buffer.RemoveRange(nullptr, 2, 6, 2, 7, EA_DELETE));
    CPoint ptChecked(-1, -1);
    EXPECT_FALSE(buffer.IsEncodable(&ptChecked));
    EXPECT_EQ(ptChecked, CPoint(5, 2));
    CTextBuffer loadedBytes;
    LoadBytes(loadedBytes, "<a>\r\n<b/>\r\n<c>\xFF</c>\n</a>", LINEEND_DETECT);
    TEXTENCODING utf16;
    utf16.strName = "UTF-16LE";
    loadedBytes.SetEncoding(utf16);
    EXPECT_FALSE(loadedBytes.IsEncodable(&ptChecked));
    EXPECT_EQ(ptChecked, CPoint(3, 2));
}

// The reason names the line as the bytes are shown, split at their line
// feeds: the wide fixtures hold three 0x0A bytes inside characters.
TEST(Encoding, BytesThatDoNotDecodeExactlyStayBytesAndSayWhy)
{
    using namespace std::string_literals;
    const std::string strUtf16 = FileBytes(Fixture("utf16le-bom.xml"));
    const std::string strUtf32 = FileBytes(Fixture("utf32be-bom.xml"));
    const struct {
        const char* pszCase;
        std::string strBytes;
        const char* pszReason;
        size_t nReasonLine;
    } cases[] = {
        {"tis-620-invalid.xml", FileBytes(Fixture("tis-620-invalid.xml")),
         "Shown as bytes: byte 0xDB at line 4 is not valid TIS-620", 3},
        {"unknown-encoding.xml", FileBytes(Fixture("unknown-encoding.xml")),
         "Shown as bytes: the encoding X-NO-SUCH is not known", 0},
        {"a lone low surrogate", strUtf16.substr(0, 100) + "\x00\xDC"s + strUtf16.substr(100),
         "Shown as bytes: byte 0x00 at line 2 is not valid UTF-16LE", 1},
        {"a high surrogate at the end", strUtf16 + "\x3D\xD8"s,
         "Shown as bytes: byte 0x3D at line 9 is not valid UTF-16LE", 8},
        {"an odd byte at the end", strUtf16 + "\x3E"s, "Shown as bytes: byte 0x3E at line 9 is not valid UTF-16LE", 8},
        {"a code point beyond U+10FFFF", strUtf32 + "\x00\x11\x00\x00"s,
         "Shown as bytes: byte 0x00 at line 9 is not valid UTF-32BE", 8},
        {"two byte sequences for one character", "<?xml version='1.0' encoding='CP932'?>\n<r>\n<t>ab\x87\x90\x63\x64</t>\n</r>",
         "Shown as bytes: the text would not be saved as the same CP932 bytes (line 3)", 2},
        {"UTF-16 declared in ASCII", "<?xml version='1.0' encoding='UTF-16'?>\r\n<r/>\r\n",
         "Shown as bytes: the file declares UTF-16 but its bytes are not UTF-16", 0},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        CTextBuffer buffer;
        Load(buffer, dir.Write("file.xml", c.strBytes));
        EXPECT_TRUE(buffer.Encoding().bAsBytes);
        EXPECT_EQ(buffer.Encoding().Label(), "bytes");
        EXPECT_EQ(buffer.Encoding().strReason, c.pszReason);
        EXPECT_EQ(buffer.Encoding().nReasonLine, c.nReasonLine);
        EXPECT_TRUE(Written(buffer) == c.strBytes);
    }
}

// The decoder is handed the bytes as they are read; where the pieces end
// changes neither the text nor where a failure is found.
TEST(Encoding, PiecesOfAnySizeDecodeAsTheWholeBytesDo)
{
    using namespace std::string_literals;
    std::vector<std::string> arrFiles;
    for (const ENCODEDFILE& f : kEncodedFiles)
        arrFiles.push_back(FileBytes(Fixture(f.pszFile)));
    arrFiles.push_back(FileBytes(Fixture("tis-620-invalid.xml")));
    arrFiles.push_back("<?xml version='1.0' encoding='CP932'?>\n<t>\x82\xA0\x87\x90</t>"s);
    arrFiles.push_back(FileBytes(Fixture("utf16le-bom.xml")) + "\x00\xDC"s);
    for (const std::string& strFile : arrFiles) {
        const TEXTENCODING encoding = DetectEncoding(strFile);
        SCOPED_TRACE(encoding.strName);
        const std::string strBytes = strFile.substr(encoding.ByteOrderMarkLength());
        std::string strWholeText;
        size_t nWholeFailedAt = 0;
        for (size_t nPiece : {strBytes.size(), size_t(1), size_t(2), size_t(3), size_t(5), size_t(7)}) {
            SCOPED_TRACE(nPiece);
            CTextDecoder decoder(encoding.strName);
            ASSERT_TRUE(decoder.IsOpen());
            CLargeBytes text(16);
            size_t nText = 0;
            bool bDecoded = true;
            for (size_t nAt = 0; bDecoded && nAt < strBytes.size(); nAt += nPiece) {
                const size_t nLen = std::min(nPiece, strBytes.size() - nAt);
                bDecoded = decoder.Decode(strBytes.data() + nAt, nLen, nAt + nLen == strBytes.size(), text, nText);
            }
            const std::string strText(text.data(), nText);
            if (nPiece == strBytes.size()) {
                strWholeText = strText;
                nWholeFailedAt = bDecoded ? 0 : decoder.FailedAt();
            }
            EXPECT_EQ(bDecoded ? 0 : decoder.FailedAt(), nWholeFailedAt);
            if (bDecoded) {
                EXPECT_EQ(strText, strWholeText);
            }
        }
    }
}

// UTF-8, with or without a byte-order mark, and ASCII load as their bytes;
// the mark is not part of the text but is written again.
TEST(Encoding, Utf8AndAsciiKeepTheirBytes)
{
    const struct {
        std::string strBytes;
        const char* pszLabel;
        const char* pszFirstLine;
    } cases[] = {
        {"<?xml version='1.0' encoding='utf-8'?>\n<r>\xC3\xA9</r>", "UTF-8", "<?xml version='1.0' encoding='utf-8'?>"},
        {"\xEF\xBB\xBF<r>\xC3\xA9</r>\n", "UTF-8 BOM", "<r>\xC3\xA9</r>"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r/>", "UTF-8", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r/>"},
        {"<r>\xFF</r>", "UTF-8", "<r>\xFF</r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLabel);
        CTextBuffer buffer;
        LoadBytes(buffer, c.strBytes, LINEEND_DETECT);
        EXPECT_EQ(buffer.Encoding().Label(), c.pszLabel);
        EXPECT_EQ(Lines(buffer)[0], c.pszFirstLine);
        EXPECT_TRUE(Written(buffer) == c.strBytes);
    }
}

} // namespace
