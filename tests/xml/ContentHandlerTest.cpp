/*
 * Checks what parsing a document's text produces: a tree of elements and attributes with their
 * line numbers, and a map giving each line the depth of its last tag. Text is set directly, given
 * line by line or loaded from bytes, then parsed, and both results are compared with expected
 * dumps. The line numbers must be those of the text buffer, so many cases mix line ends, encodings
 * and line feeds inside lines. One document serves all the cases of a test, so a parse must also
 * replace the results of the one before.
 */
#include "ParsedDocFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Parse hands the text over in memory and returns whether parsing succeeded. Load goes through a
// file, so that encoding and line ends are found from its bytes, and leaves the parsing to the
// test.
class ContentHandlerTest : public ::testing::Test {
protected:
    bool Parse(const std::string& strText)
    {
        SetText(m_doc, strText);
        return m_doc.ParseDocument();
    }
    void Load(const std::string& strBytes)
    {
        ASSERT_TRUE(LoadBytes(m_doc, m_dir.filePath("text.xml").toStdString(), strBytes));
    }
    QTemporaryDir m_dir;
    CQuilletDoc m_doc;
};

// Depth counts from 0 at the root, and -1 marks a line where no tag starts. A tag counts on the
// line of its "<": in the last case "<r" spans three lines and gives 0, -1, -1. In the third,
// "</y></x><z/>" gives 1, from z.
TEST_F(ContentHandlerTest, DepthMapHoldsTheLastTagOfEachLine)
{
    struct Case {
        const char* pszText;
        std::vector<int> depths;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<root>\n<a>text</a>\n<b>\n<c/>\n</b>\n<!-- comment -->\n</root>",
         {-1, 0, 1, 1, 2, 1, -1, 0}},
        // start of x, empty y inside it, end of x: the end tag writes last
        {"<r>\n<x><y/></x>\n</r>", {0, 1, 0}},
        {"<r>\n<x><y>\n</y></x><z/>\n\n</r>\n", {0, 2, 1, -1, 0, -1}},
        {"<r\n  a='1'\n>\n</r\n>", {0, -1, -1, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_TRUE(Parse(c.pszText));
        // The line count limits the comparison to the current text, because entries past its end
        // may remain from a longer case before it.
        EXPECT_EQ(Depths(m_doc.LineDepthMap(), m_doc.TextBuffer().LineCount()), c.depths);
    }
}

// Each dumped line is a label, "@" with the line counted from 1, and the two image numbers: 0/1
// for elements, 3/3 for attributes. An element's label repeats its attributes called name, value
// or id in any letter case, but not "ids" or "valued". Prefixes are dropped, xmlns declarations
// give no item, and an attribute carries the line where its element's tag starts.
TEST_F(ContentHandlerTest, ItemsCarryLabelsImagesAndLines)
{
    struct Case {
        const char* pszText;
        const char* pszTree;
    };
    const Case cases[] = {
        {"<book id=\"b1\" lang=\"en\">\n<title>T</title>\n</book>",
         "book id=\"b1\" @1 0/1\n"
         "  id=\"b1\" @1 3/3\n"
         "  lang=\"en\" @1 3/3\n"
         "  title @2 0/1\n"},
        {"<e Name='1' x='2' VALUE='3' iD='4' ids='5' valued='6'/>",
         "e Name=\"1\" VALUE=\"3\" iD=\"4\" @1 0/1\n"
         "  Name=\"1\" @1 3/3\n  x=\"2\" @1 3/3\n  VALUE=\"3\" @1 3/3\n  iD=\"4\" @1 3/3\n"
         "  ids=\"5\" @1 3/3\n  valued=\"6\" @1 3/3\n"},
        {"<p:item xmlns:p='urn:p' p:name='n' xml:lang='en'>\n  <p:sub/></p:item>",
         "item name=\"n\" @1 0/1\n  name=\"n\" @1 3/3\n  lang=\"en\" @1 3/3\n  sub @2 0/1\n"},
        {"<r>\n<a v='x &amp; &quot;y&quot;'/><b/>\n</r>",
         "r @1 0/1\n  a @2 0/1\n    v=\"x & \"y\"\" @2 3/3\n  b @2 0/1\n"},
        {"<r\n  id='multi'\n>\n<s/></r>", "r id=\"multi\" @1 0/1\n  id=\"multi\" @1 3/3\n  s @4 0/1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_TRUE(Parse(c.pszText));
        EXPECT_EQ(DumpTree(m_doc.ElementTree()), c.pszTree);
    }
}

// Every line feed of a file ends a line, whatever line end it stands in, so
// the tree's lines are the buffer's in a file of mixed line ends too.
TEST_F(ContentHandlerTest, MixedLineEndsGiveTheTreeTheBuffersLines)
{
    struct Case {
        const char* pszName;
        std::string strBytes;
        const char* pszTree;
        std::vector<int> depths;
    };
    const Case cases[] = {
        {"lone LFs in an LF CR file", "<r>\n\r<a/>\n<b/>\n\r<c/>\n\r</r>",
         "r @1 0/1\n  a @2 0/1\n  b @3 0/1\n  c @4 0/1\n", {0, 1, 1, 1, 0}},
        {"CR LF lines in an LF CR file", "<r>\n\r<a/>\r\n<b/>\n\r</r>\r\n", "r @1 0/1\n  a @2 0/1\n  b @3 0/1\n",
         {0, 1, 1, 0, -1}},
        {"CR LF lines in an LF file", "<r>\n<a/>\r\n<b/>\n</r>\r\n", "r @1 0/1\n  a @2 0/1\n  b @3 0/1\n",
         {0, 1, 1, 0, -1}},
        {"LF lines in a CR LF file", "<r>\r\n<a/>\n<b/>\n\r</r>", "r @1 0/1\n  a @2 0/1\n  b @3 0/1\n",
         {0, 1, 1, 0}},
        {"a lone CR in a CR LF file", "<r>\r\n<a/>\r<b/>\r\n</r>", "r @1 0/1\n  a @2 0/1\n  b @2 0/1\n",
         {0, 1, 0}},
        // In EBCDIC the line feed is the byte 0x25, which ends no line of the text.
        {"an EBCDIC text",
         "Lo\xA7\x94\x93@\xA5\x85\x99\xA2\x89\x96\x95~\x7F\xF1K\xF0\x7F@\x85\x95\x83\x96\x84\x89\x95\x87~"
         "\x7F\xC9\xC2\xD4\xF0\xF3\xF7\x7Fon%L\x81n%L\x82" "an%La\x81n",
         "a @1 0/1\n  b @1 0/1\n", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Load(c.strBytes);
        EXPECT_TRUE(m_doc.ParseDocument());
        EXPECT_EQ(DumpTree(m_doc.ElementTree()), c.pszTree);
        EXPECT_EQ(Depths(m_doc.LineDepthMap(), m_doc.TextBuffer().LineCount()), c.depths);
    }
}

// Files in other encodings are parsed as their decoded text: a UTF-16
// character whose bytes hold 0x0A ends no line, and the declaration's
// encoding does not decode the text again.
TEST_F(ContentHandlerTest, EncodedFilesGiveTheTreeTheirOwnLines)
{
    const char* const arrFiles[] = {"utf16le-bom.xml", "utf16be-bom.xml", "utf16le.xml", "utf16be.xml",
                                    "shift_jis.xml", "iso-2022-jp.xml", "koi8-r.xml"};
    for (const char* pszFile : arrFiles) {
        SCOPED_TRACE(pszFile);
        const std::string strPath = std::string(QUILLET_TEST_DATA) + "/encodings/" + pszFile;
        // Loads the buffer alone, so the tree has to be built by the ParseDocument call that
        // follows.
        ASSERT_TRUE(m_doc.TextBuffer().LoadText(strPath.c_str(), LINEEND_DETECT));
        EXPECT_TRUE(m_doc.ParseDocument());
        const std::string strTree = DumpTree(m_doc.ElementTree());
        EXPECT_EQ(strTree.rfind("r", 0), 0u) << strTree;
        EXPECT_NE(strTree.find("  t @3 0/1\n"), std::string::npos) << strTree;
    }
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), "r @2 0/1\n  t @3 0/1\n");
    const std::string strPath = std::string(QUILLET_TEST_DATA) + "/encodings/utf16le.xml";
    ASSERT_TRUE(m_doc.TextBuffer().LoadText(strPath.c_str(), LINEEND_DETECT));
    EXPECT_TRUE(m_doc.ParseDocument());
    EXPECT_EQ(DumpTree(m_doc.ElementTree()),
              "r @2 0/1\n  a=\"caf\xC3\xA9\" @2 3/3\n  t @3 0/1\n  u @4 0/1\n");
}

// A line of the text may hold line feeds of its own (typed in: a lone LF
// inserted is a character), and its elements still get its line.
TEST_F(ContentHandlerTest, LinesHoldingLineFeedsKeepTheirElements)
{
    struct Case {
        const char* pszName;
        std::vector<std::string> arrLines;
        const char* pszTree;
        std::vector<int> depths;
    };
    // With LF CR as the line end, a lone LF inside a line is text and does not raise the line
    // number. In an attribute value the parser turns it into a space, so '1\n2' reads "1 2". The
    // long first line has 2 + 65,532 + 1 = 65,535 bytes, so a piece of 65,536 ends between its LF
    // and CR.
    const Case cases[] = {
        {"a line feed between elements", {"<r>", "<a/>\n<b/>", "<c/>", "</r>"},
         "r @1 0/1\n  a @2 0/1\n  b @2 0/1\n  c @3 0/1\n", {0, 1, 1, 0}},
        {"line feeds at a line's start and end", {"<r>", "\n<a/>", "<b/>\n", "</r>"},
         "r @1 0/1\n  a @2 0/1\n  b @3 0/1\n", {0, 1, 1, 0}},
        {"line feeds in an attribute value and in text", {"<r>", "<a x='1\n2'>t\nu</a>", "<b/>", "</r>"},
         "r @1 0/1\n  a @2 0/1\n    x=\"1 2\" @2 3/3\n  b @3 0/1\n", {0, 1, 1, 0}},
        {"a tag spread over a line feed", {"<r>", "<a\nid='1'/><b/>", "</r>"},
         "r @1 0/1\n  a id=\"1\" @2 0/1\n    id=\"1\" @2 3/3\n  b @2 0/1\n", {0, 1, 0}},
        // The line end of the first line is split between two pieces read.
        {"a line end across the reader's first piece", {"<r" + std::string(65532, ' ') + ">", "<a/>\n<b/>", "</r>"},
         "r @1 0/1\n  a @2 0/1\n  b @2 0/1\n", {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetLines(m_doc, LINEEND_LFCR, c.arrLines);
        EXPECT_TRUE(m_doc.ParseDocument());
        EXPECT_EQ(DumpTree(m_doc.ElementTree()), c.pszTree);
        EXPECT_EQ(Depths(m_doc.LineDepthMap(), m_doc.TextBuffer().LineCount()), c.depths);
    }
}

TEST_F(ContentHandlerTest, LineFeedsWithinLinesLongerThanAReadPiece)
{
    std::string strLong;
    std::string strTree = "r @1 0/1\n";
    for (int i = 0; i < 30000; ++i) {
        strLong += "<a/>\n";
        strTree += "  a @2 0/1\n";
    }
    SetLines(m_doc, LINEEND_LFCR, {"<r>", strLong, "<b/>", "</r>"});
    EXPECT_TRUE(m_doc.ParseDocument());
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), strTree + "  b @3 0/1\n");
}

TEST_F(ContentHandlerTest, LineFeedsTypedIntoALineKeepItsElementsOnIt)
{
    Load("<r>\r\n<a/>\r\n<b/>\r\n</r>");
    int nEndLine = 0;
    int nEndChar = 0;
    ASSERT_TRUE(m_doc.TextBuffer().InsertString(nullptr, 1, 0, "\n<c/>\n", nEndLine, nEndChar, EA_TYPING));
    ASSERT_EQ(m_doc.TextBuffer().LineCount(), 4);
    EXPECT_TRUE(m_doc.ParseDocument());
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), "r @1 0/1\n  c @2 0/1\n  a @2 0/1\n  b @3 0/1\n");
}

// A real file whose first line end is LF CR and the others CR LF: it loads
// as LF CR, each line with its own line end, and gives the file's own tree.
TEST_F(ContentHandlerTest, FileWithItsFirstLineEndTurnedKeepsItsTree)
{
    // Opened as binary so that the CR LF pairs arrive unchanged; the test turns the first one
    // round in place, which keeps the length.
    std::ifstream file(std::string(QUILLET_TEST_DATA) + "/xml/settings.xml", std::ios::binary);
    std::stringstream strBytes;
    strBytes << file.rdbuf();
    std::string strText = strBytes.str();
    const size_t nFirst = strText.find("\r\n");
    ASSERT_NE(nFirst, std::string::npos);
    strText.replace(nFirst, 2, "\n\r");
    Load(strText);
    EXPECT_EQ(m_doc.TextBuffer().LineEndStyle(), LINEEND_LFCR);
    // One line for each line feed, and one more for what follows the last.
    EXPECT_EQ(m_doc.TextBuffer().LineCount(), std::count(strText.begin(), strText.end(), '\n') + 1);
    EXPECT_TRUE(m_doc.ParseDocument());
    std::ifstream tree(std::string(QUILLET_TEST_DATA) + "/xml/settings.tree");
    std::stringstream strTree;
    strTree << tree.rdbuf();
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), strTree.str());
    std::string strSaved;
    m_doc.TextBuffer().SavedText(strSaved);
    // A plain truth check, so a mismatch prints the short note and not both texts in full.
    EXPECT_TRUE(strSaved == strText) << "not saved back byte for byte";
}

TEST_F(ContentHandlerTest, ErrorKeepsWhatWasReportedBeforeIt)
{
    EXPECT_FALSE(Parse("<a>\n<b>\n</c>\n<d/>\n</a>"));
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), "a @1 0/1\n  b @2 0/1\n");
    EXPECT_EQ(Depths(m_doc.LineDepthMap()), (std::vector<int>{0, 1, -1, -1, -1}));
}

TEST_F(ContentHandlerTest, EmptyDocumentEmptiesTheTree)
{
    ASSERT_TRUE(Parse("<a>\n<b/>\n</a>"));
    // Empty text counts as a failed parse, yet it still clears the tree and resets the entry of
    // the one line it has.
    EXPECT_FALSE(Parse(""));
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), "");
    // Lines beyond the new text keep what the earlier, longer one recorded.
    EXPECT_EQ(Depths(m_doc.LineDepthMap()), (std::vector<int>{-1, 1, 0}));
}

TEST_F(ContentHandlerTest, ParsingTwiceGivesTheSameTreeAndMap)
{
    SetText(m_doc, "<r id='1'>\n<a name='x'><b/></a>\n<c/>\n</r>\n");
    ASSERT_TRUE(m_doc.ParseDocument());
    const std::string strTree = DumpTree(m_doc.ElementTree());
    const std::vector<int> depths = Depths(m_doc.LineDepthMap());
    ASSERT_TRUE(m_doc.ParseDocument());
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), strTree);
    EXPECT_EQ(Depths(m_doc.LineDepthMap()), depths);
    // r, its id, a, its name, b and c: a second parse that added to the first would give 12.
    EXPECT_EQ(m_doc.ElementTree().GetCount(), 6u);
}

TEST_F(ContentHandlerTest, EditsLeaveTreeAndMapAsParsed)
{
    ASSERT_TRUE(Parse("<r>\n<a/>\n</r>"));
    int nEndLine = 0;
    int nEndChar = 0;
    // Pushes the elements two lines down in the buffer. Tree and map keep the old numbers until
    // the next ParseDocument, so code using them after an edit must expect them to lag.
    m_doc.TextBuffer().InsertNoUndo(nullptr, 0, 0, "\r\n\r\n", nEndLine, nEndChar);
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), "r @1 0/1\n  a @2 0/1\n");
    EXPECT_EQ(Depths(m_doc.LineDepthMap()), (std::vector<int>{0, 1, 0}));
}

// Small files shaped like real ones, with the tree they must give.
TEST_F(ContentHandlerTest, RealWorldFilesGiveTheirTrees)
{
    for (const char* pszName : {"pom", "feed", "drawing", "settings"}) {
        SCOPED_TRACE(pszName);
        const std::string strBase = std::string(QUILLET_TEST_DATA) + "/xml/" + pszName;
        // Opening loads and parses in one step, so no ParseDocument call is needed here.
        ASSERT_TRUE(m_doc.OnOpenDocument(strBase + ".xml"));
        std::ifstream expected(strBase + ".tree");
        ASSERT_TRUE(expected.good());
        std::stringstream strExpected;
        strExpected << expected.rdbuf();
        EXPECT_EQ(DumpTree(m_doc.ElementTree()), strExpected.str());
    }
}

} // namespace
