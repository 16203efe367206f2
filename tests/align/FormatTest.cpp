/*
 * Checks that Format and Linearize change nothing but the whitespace between markup, and that the
 * document's tree and depth map match the new text afterwards. Bytes are loaded as a file would
 * be, the command runs under hooks that answer message boxes and press a button in the dialog, and
 * the saved bytes are compared. Fixed cases give exact texts, while real files and random
 * documents are compared through libxml2's canonical form. A receiver registered with the document
 * collects the parse reports.
 */
#include "align/AlignCommands.h"
#include "framework/Profile.h"
#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "xml/ParsedDocFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace {

class FormatTest : public ::testing::Test {
protected:
    FormatTest() { m_doc.AddXmlView(&m_receiver, &m_receiver); }
    ~FormatTest() override
    {
        // The receiver is declared after m_doc and is destroyed before it, so the document must
        // let go of it here.
        m_doc.RemoveView(&m_receiver);
        RemoveProfileEntry("Indent", "Symbol");
        RemoveProfileEntry("Indent", "Spaces");
    }

    // The document holds these bytes as Open would load them.
    void Load(const std::string& strBytes)
    {
        ASSERT_TRUE(LoadBytes(m_doc, m_dir.filePath("doc.xml").toStdString(), strBytes));
    }
    // The bytes a save would write rather than the buffer's lines, so that the byte-order mark,
    // the kind of line end and the encoding are compared too.
    std::string Text() const
    {
        std::string strText;
        m_doc.TextBuffer().WriteSavedText([&strText](const char* pch, size_t nLen) {
            strText.append(pch, nLen);
            return true;
        });
        return strText;
    }

    // Runs Format or Linearize as the user does: the dialog opens (when the
    // parse succeeds) and Start, or Cancel, is pressed.
    void LayOut(bool bLinearize, const char* pszButton = nullptr)
    {
        // Only whether pszButton is null counts: any string at all presses Cancel.
        const QString strButton = QString::number(pszButton ? IDC_CANCEL : IDC_ALIGN_START);
        m_nDialogs = 0;
        m_arrBoxes.clear();
        const CPromptHookScope hooks({[this](const std::string& strText, UINT) {
                                          m_arrBoxes.push_back(strText);
                                          return IDOK;
                                      },
                                      nullptr,
                                      [this, strButton](QDialog& dlg) {
                                          ++m_nDialogs;
                                          dlg.show();
                                          QTest::mouseClick(dlg.findChild<QPushButton*>(strButton), Qt::LeftButton);
                                          QCoreApplication::processEvents();
                                          return dlg.result();
                                      },
                                      nullptr});
        if (bLinearize)
            OnLinearizeDocument(m_doc);
        else
            OnFormatDocument(m_doc);
    }
    // The text laid out, parsed first or not (a layout then reads a tree
    // of its own); the tree and the depth map afterwards must be those a
    // parse of the new text makes.
    std::string Formatted(const std::string& strBytes, bool bLinearize)
    {
        Load(strBytes);
        if (m_bParseFirst) {
            EXPECT_TRUE(m_doc.ParseDocument());
        }
        LayOut(bLinearize);
        // Both are copied before the parse below builds them anew. IsTextParsed, too, must be
        // asked before that parse, which would make it true in any case.
        const std::string strTree = DumpTree(m_doc.ElementTree());
        const std::vector<int> arrDepths = Depths(m_doc.LineDepthMap());
        EXPECT_TRUE(m_doc.IsTextParsed());
        EXPECT_TRUE(m_doc.ParseDocument());
        EXPECT_EQ(DumpTree(m_doc.ElementTree()), strTree);
        EXPECT_EQ(Depths(m_doc.LineDepthMap()), arrDepths);
        return Text();
    }

    QTemporaryDir m_dir;
    CQuilletDoc m_doc;
    CReportReceiver m_receiver;
    // Flipped from text to text by the tests that run many of them, so that layouts with and
    // without a parse beforehand are both covered.
    bool m_bParseFirst = false;
    int m_nDialogs = 0;
    std::vector<std::string> m_arrBoxes;
};

// The expected text of strIn laid out, written with LF for a new line end:
// a text without any LF takes CR LF, the default style.
std::string Expected(const std::string& strIn, const char* pszOut)
{
    // An input with an LF takes pszOut as written, so a CR LF case spells out its CR. Otherwise
    // each LF becomes CR LF, and pszOut must then hold no CR of its own, or it would be doubled.
    std::string strOut(pszOut);
    if (strIn.find('\n') != std::string::npos)
        return strOut;
    std::string strCrLf;
    for (char ch : strOut)
        strCrLf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return strCrLf;
}

// New line ends in pszFormatted go through Expected; pszLinear is compared as it stands, since the
// line ends in it come from the input. Indentation counts real nesting even inside preserved
// content: in the xml:space case d lies below a, p and c and gets three tabs, though p itself is
// not laid out.
const struct LAYOUTCASE {
    const char* pszWhat;
    const char* pszIn;
    const char* pszFormatted;
    const char* pszLinear;
} g_aCases[] = {
    {"nested elements; an element with no content stays as written", "<a><b><c/></b><d></d></a>",
     "<a>\n\t<b>\n\t\t<c/>\n\t</b>\n\t<d></d>\n</a>", "<a><b><c/></b><d></d></a>"},
    {"byte-order mark, declarations, comments and instructions around the document element",
     "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\"> <!-- <in> subset -->]><?pi x?>"
     "<!-- top --><a><!-- c --><?p?><b/></a><!-- after -->",
     "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\"> <!-- <in> subset -->]>\n<?pi x?>\n"
     "<!-- top -->\n<a>\n\t<!-- c -->\n\t<?p?>\n\t<b/>\n</a>\n<!-- after -->",
     "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\"> <!-- <in> subset -->]><?pi x?>"
     "<!-- top --><a><!-- c --><?p?><b/></a><!-- after -->"},
    {"mixed content next to element-only content", "<a><p>Hello <b>x</b> <i>y</i></p><q> <r/> </q></a>",
     "<a>\n\t<p>Hello <b>x</b> <i>y</i></p>\n\t<q>\n\t\t<r/>\n\t</q>\n</a>",
     "<a><p>Hello <b>x</b> <i>y</i></p><q><r/></q></a>"},
    {"xml:space preserve until an inner default",
     "<a><p xml:space=\"preserve\"> <b/> <c xml:space=\"default\"> <d/> </c> </p><e/></a>",
     "<a>\n\t<p xml:space=\"preserve\"> <b/> <c xml:space=\"default\">\n\t\t\t<d/>\n\t\t</c> </p>\n\t<e/>\n</a>",
     "<a><p xml:space=\"preserve\"> <b/> <c xml:space=\"default\"><d/></c> </p><e/></a>"},
    {"attributes, references and CDATA as written",
     "<a  x = 'v&amp;1'   y=\"&#10;\"><b>&amp;</b><c><![CDATA[ <z/> ]]></c><d>&#32;</d></a>",
     "<a  x = 'v&amp;1'   y=\"&#10;\">\n\t<b>&amp;</b>\n\t<c><![CDATA[ <z/> ]]></c>\n\t<d>&#32;</d>\n</a>",
     "<a  x = 'v&amp;1'   y=\"&#10;\"><b>&amp;</b><c><![CDATA[ <z/> ]]></c><d>&#32;</d></a>"},
    {"whitespace alone is content", "<a><b>  </b><c>\n</c></a>", "<a>\n\t<b>  </b>\n\t<c>\n</c>\n</a>",
     "<a><b>  </b><c>\n</c></a>"},
    {"old indentation, blank lines and trailing blanks go; the final line end stays",
     "<a>\n      <b/>\n  \n<c/>   </a>\n", "<a>\n\t<b/>\n\t<c/>\n</a>\n", "<a><b/><c/></a>\n"},
    {"CR LF text", "<a>\r\n<b/></a>\r\n", "<a>\r\n\t<b/>\r\n</a>\r\n", "<a><b/></a>\r\n"},
    {"a comment's lines and a '<' in it", "<a><!-- <x>\n  y --><b/></a>", "<a>\n\t<!-- <x>\n  y -->\n\t<b/>\n</a>",
     "<a><!-- <x>\n  y --><b/></a>"},
    {"an entity reference is text", "<!DOCTYPE a [<!ENTITY e \"<x/>\">]><a> <b/>&e;<c/></a>",
     "<!DOCTYPE a [<!ENTITY e \"<x/>\">]>\n<a> <b/>&e;<c/></a>", "<!DOCTYPE a [<!ENTITY e \"<x/>\">]><a> <b/>&e;<c/></a>"},
    {"lines within a comment stay as they are", "<a><!--\n x\n y\n--><b/></a>",
     "<a>\n\t<!--\n x\n y\n-->\n\t<b/>\n</a>", "<a><!--\n x\n y\n--><b/></a>"},
    {"multi-line tags and text", "<a\n  x=\"1\"><b>one\ntwo</b>\n<c\n/></a>",
     "<a\n  x=\"1\">\n\t<b>one\ntwo</b>\n\t<c\n/>\n</a>", "<a\n  x=\"1\"><b>one\ntwo</b><c\n/></a>"},
};

TEST_F(FormatTest, OnlyTheWhitespaceBetweenMarkupChanges)
{
    for (const LAYOUTCASE& c : g_aCases) {
        SCOPED_TRACE(c.pszWhat);
        m_bParseFirst = !m_bParseFirst;
        EXPECT_EQ(Formatted(c.pszIn, false), Expected(c.pszIn, c.pszFormatted));
        EXPECT_EQ(Formatted(c.pszIn, true), c.pszLinear);
        // Laid out again, nothing changes; each is the other's inverse.
        EXPECT_EQ(Formatted(c.pszFormatted, false), c.pszFormatted);
        EXPECT_EQ(Formatted(c.pszLinear, true), c.pszLinear);
        EXPECT_EQ(Formatted(c.pszFormatted, true), c.pszLinear);
        EXPECT_EQ(Formatted(c.pszLinear, false), Expected(c.pszLinear, c.pszFormatted));
        EXPECT_TRUE(m_arrBoxes.empty());
    }
}

TEST_F(FormatTest, IndentationFollowsTheAlignmentSettings)
{
    // b is at depth 1 and c at depth 2, so two spaces a level give 2 and 4. The LF in the input
    // keeps the new line ends LF.
    WriteProfileInt("Indent", "Symbol", 1);
    WriteProfileInt("Indent", "Spaces", 2);
    EXPECT_EQ(Formatted("<a>\n<b><c/></b></a>", false), "<a>\n  <b>\n    <c/>\n  </b>\n</a>");
}

TEST_F(FormatTest, AFormattedTextIsLeftAsItIs)
{
    Load("<a>\n\t<b/>\n</a>");
    m_doc.SetModifiedFlag(false);
    LayOut(false);
    EXPECT_EQ(Text(), "<a>\n\t<b/>\n</a>");
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.TextBuffer().HasUndo());
}

TEST_F(FormatTest, ATextThatIsNotWellFormedIsLeftUntouchedAndItsErrorShown)
{
    for (bool bLinearize : {false, true}) {
        Load("<a>\n<b></a>");
        // The receiver keeps its reports over both rounds, so only the growth is compared: one
        // report from the failed parse, and no dialog.
        const size_t nReports = m_receiver.Reports().size();
        LayOut(bLinearize);
        EXPECT_EQ(Text(), "<a>\n<b></a>");
        EXPECT_EQ(m_nDialogs, 0);
        EXPECT_EQ(m_receiver.Reports().size(), nReports + 1);
    }
}

// The buffer holds the text as UTF-8 and saves it in its own encoding.
TEST_F(FormatTest, ATextInAnotherEncodingIsLaidOutAndKeepsItsEncoding)
{
    Load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b>\xE9</b></a>");
    LayOut(false);
    // The accented letter is still the single byte 0xE9, where UTF-8 would need two, and the new
    // line ends are CR LF because the input had none.
    EXPECT_EQ(Text(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n\t<b>\xE9</b>\r\n</a>");
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(FormatTest, CancelChangesNothing)
{
    Load("<a><b/></a>");
    LayOut(false, "cancel");
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_EQ(Text(), "<a><b/></a>");
    EXPECT_FALSE(m_doc.TextBuffer().HasUndo());
}

TEST_F(FormatTest, FormatIsOneUndoStepAndBookmarksStayWithTheirText)
{
    Load("<a><b/><c/></a>\n<!-- end -->");
    CTextBuffer& buffer = m_doc.TextBuffer();
    buffer.ChangeLineFlag(1, LINE_BOOKMARK_3, true, true);
    LayOut(false);
    ASSERT_EQ(Text(), "<a>\n\t<b/>\n\t<c/>\n</a>\n<!-- end -->");
    EXPECT_EQ(buffer.LineWithMark(LINE_BOOKMARK_3), 4);
    std::string strDesc;
    buffer.DescribeUndo(strDesc);
    EXPECT_EQ(strDesc, "Format");
    EXPECT_TRUE(m_doc.IsModified());
    // The tree and the depth map are those of the new text.
    EXPECT_TRUE(m_doc.IsTextParsed());
    int nDepth = -1;
    EXPECT_TRUE(m_doc.LineDepthMap().Lookup(3, nDepth));
    EXPECT_EQ(nDepth, 1);
    const CElementTree& tree = m_doc.ElementTree();
    const HTREEITEM hC = tree.GetNextSiblingItem(tree.GetChildItem(tree.GetRootItem()));
    EXPECT_EQ(tree.GetItemData(hC), 3);
    CPoint ptCaret;
    // One group takes back the whole layout together with the bookmark's move.
    ASSERT_TRUE(buffer.UndoGroup(ptCaret));
    EXPECT_EQ(Text(), "<a><b/><c/></a>\n<!-- end -->");
    EXPECT_EQ(buffer.LineWithMark(LINE_BOOKMARK_3), 1);
    ASSERT_TRUE(buffer.RedoGroup(ptCaret));
    EXPECT_EQ(Text(), "<a>\n\t<b/>\n\t<c/>\n</a>\n<!-- end -->");
}

// The canonical form of a document read with the blank text nodes of
// element-only content dropped (not under xml:space="preserve"): what
// Format and Linearize must keep.
void DropLayoutBlanks(xmlNodePtr pNode, bool bPreserve)
{
    // libxml2 answers 1 for preserve, 0 for default and -1 when xml:space is not given. Only -1
    // keeps the caller's value, so an inner default ends an outer preserve for its subtree.
    const int nSpace = xmlNodeGetSpacePreserve(pNode);
    bPreserve = nSpace == 1 || (nSpace == -1 && bPreserve);
    // All children are looked at before one is removed, because the last can decide about the
    // first: in "<a> <b/>x</a>" the x makes the content mixed, and the leading blank counts. CDATA
    // and entity references make it mixed even when blank. Blanks with no markup beside them stay,
    // as in "<b>  </b>".
    bool bMixed = false;
    bool bMarkup = false;
    for (xmlNodePtr pChild = pNode->children; pChild; pChild = pChild->next) {
        if (pChild->type == XML_TEXT_NODE || pChild->type == XML_CDATA_SECTION_NODE || pChild->type == XML_ENTITY_REF_NODE)
            bMixed = bMixed || pChild->type != XML_TEXT_NODE || !xmlIsBlankNode(pChild);
        else
            bMarkup = true;
    }
    for (xmlNodePtr pChild = pNode->children; pChild;) {
        xmlNodePtr pNext = pChild->next;
        if (pChild->type == XML_TEXT_NODE && bMarkup && !bMixed && !bPreserve) {
            // xmlFreeNode does not take a node out of its parent's list, so it is unlinked first.
            xmlUnlinkNode(pChild);
            xmlFreeNode(pChild);
        } else if (pChild->type == XML_ELEMENT_NODE) {
            DropLayoutBlanks(pChild, bPreserve);
        }
        pChild = pNext;
    }
}

// Texts that differ only in layout or spelling give equal results: the canonical form evens out
// attribute quotes, CDATA against escaped text, empty-element tags and CR LF. A text that does not
// parse gives a fixed string, which a caller must rule out before comparing.
std::string CanonicalContent(const std::string& strText)
{
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> pDoc(
        xmlReadMemory(strText.data(), static_cast<int>(strText.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
    if (!pDoc)
        return "not well-formed";
    for (xmlNodePtr pNode = pDoc->children; pNode;) {
        xmlNodePtr pNext = pNode->next;
        if (pNode->type == XML_ELEMENT_NODE)
            DropLayoutBlanks(pNode, false);
        pNode = pNext;
    }
    xmlOutputBufferPtr pOut = xmlAllocOutputBuffer(nullptr);
    // The 1 keeps comments in the canonical form, so a lost or altered one shows as a difference.
    const int nWritten = xmlC14NDocSaveTo(pDoc.get(), nullptr, XML_C14N_1_0, nullptr, 1, pOut);
    // Copied out before the buffer is closed, which frees its content. The result of the write is
    // judged last, so the buffer is closed on failure too.
    std::string strCanonical(reinterpret_cast<const char*>(xmlOutputBufferGetContent(pOut)),
                             xmlOutputBufferGetSize(pOut));
    xmlOutputBufferClose(pOut);
    return nWritten < 0 ? "no canonical form" : strCanonical;
}

// A random document of elements, text, comments, instructions, CDATA,
// references and whitespace of every kind between them.
std::string RandomDocument(std::mt19937& rng)
{
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* const aBlanks[] = {"", " ", "\n", "\r\n  ", "\t\t", "\n\n   \t"};
    std::string strDoc = pick(2) ? "<?xml version=\"1.0\"?>" : "";
    std::function<void(int)> element = [&](int nDepth) {
        const std::string strName = std::string(1, static_cast<char>('a' + pick(5)));
        strDoc += "<" + strName;
        if (pick(3) == 0)
            strDoc += pick(2) ? " xml:space=\"preserve\"" : " xml:space='default'";
        if (pick(2))
            strDoc += std::string(aBlanks[pick(6)]) + " k = \"v&amp;" + std::to_string(pick(9)) + "\"";
        // An element at depth 5 is closed at once, which bounds the recursion; a shallower one is
        // left empty about one time in four.
        if (nDepth > 4 || pick(4) == 0) {
            strDoc += pick(2) ? "/>" : "></" + strName + ">";
            return;
        }
        strDoc += ">";
        const bool bMixed = pick(3) == 0;
        // One to five children, since i runs from pick(5) down to 0 inclusive.
        for (int i = pick(5); i >= 0; --i) {
            strDoc += aBlanks[pick(6)];
            // Element-only content draws 0 to 4: 0 is a comment, 1 an instruction, 2 to 4 a child
            // element. Mixed content draws up to 7 and so adds text, CDATA and a character
            // reference.
            switch (pick(bMixed ? 8 : 5)) {
            case 0: strDoc += "<!-- c " + std::to_string(pick(99)) + " -->"; break;
            case 1: strDoc += "<?pi x?>"; break;
            case 5: strDoc += "text &lt; " + std::to_string(pick(9)); break;
            case 6: strDoc += "<![CDATA[ <x> ]]>"; break;
            case 7: strDoc += "&#32;"; break;
            default: element(nDepth + 1);
            }
        }
        strDoc += aBlanks[pick(6)];
        strDoc += "</" + strName + ">";
    };
    // Blanks may stand here, after the declaration, but not before it: XML allows nothing in front
    // of the declaration.
    strDoc += aBlanks[pick(6)];
    element(0);
    strDoc += pick(2) ? "\n<!-- after -->\n" : "";
    return strDoc;
}

TEST_F(FormatTest, ContentIsKeptForRealFilesAndRandomDocuments)
{
    std::vector<std::string> arrTexts;
    for (const char* pszName : {"drawing.xml", "feed.xml", "pom.xml", "settings.xml"}) {
        std::ifstream file(std::string(QUILLET_TEST_DATA) + "/xml/" + pszName, std::ios::binary);
        arrTexts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        ASSERT_FALSE(arrTexts.back().empty()) << pszName;
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 150; ++i)
        arrTexts.push_back(RandomDocument(rng));
    for (const std::string& strText : arrTexts) {
        SCOPED_TRACE(strText);
        m_bParseFirst = !m_bParseFirst;
        const std::string strCanonical = CanonicalContent(strText);
        // Without this check, texts that fail to parse both before and after a layout would give
        // equal strings and pass.
        ASSERT_NE(strCanonical, "not well-formed");
        const std::string strFormatted = Formatted(strText, false);
        const std::string strLinear = Formatted(strText, true);
        EXPECT_EQ(CanonicalContent(strFormatted), strCanonical);
        EXPECT_EQ(CanonicalContent(strLinear), strCanonical);
        EXPECT_EQ(Formatted(strFormatted, true), strLinear);
        EXPECT_EQ(Formatted(strFormatted, false), strFormatted);
    }
}

} // namespace
