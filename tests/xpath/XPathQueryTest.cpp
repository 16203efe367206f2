/*
 * Runs XPath queries on a document and compares the resulting rows, messages and positions with
 * fixed text. The memory budget given to the runner picks the engine: a large one evaluates on a
 * tree, a budget of 0 streams the text, and many tests go through both to hold them to the same
 * answer. Results land in a CXPathResults, which Listing turns into one string with the help of
 * the document. The later tests pin down line and column numbers, including those around entities.
 */
#include "xml/ParsedDocFixture.h"
#include "xpath/CXPathResults.h"
#include "xpath/CXPathRowText.h"
#include "xpath/CXPathRunner.h"
#include "xml/CTextBufferSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The default namespace is bound to the prefix _ in queries, so its elements are reached as
// _:book. The second book is split over two lines so that an element and its attribute differ in
// line number.
const char* const CATALOG = "<?xml version=\"1.0\"?>\n"
                            "<catalog xmlns=\"urn:c\" xmlns:m=\"urn:m\">\n"
                            "  <book id=\"b1\" lang=\"en\">\n"
                            "    <title>XML &amp; You</title>\n"
                            "    <m:price cur=\"EUR\">12.50</m:price>\n"
                            "  </book>\n"
                            "  <book id=\"b2\"\n"
                            "        lang=\"de\"><title>Zweite</title><!-- second --></book>\n"
                            "  <m:note>plain <![CDATA[<raw>]]> text</m:note>\n"
                            "</catalog>\n";

// 2 to the power 40 bytes, far more than a tree of these small texts needs. The shift relies on a
// 64-bit size_t.
constexpr size_t LARGE_BUDGET = size_t(1) << 40;

// Each row as "line:column path  value", one a line; a scalar as its line.
std::string Listing(const CQuilletDoc& doc, const CXPathResults& results)
{
    // A scalar comes back without a line break, while each row ends in one; the expected strings
    // depend on that.
    if (results.HasScalar())
        return results.Scalar();
    std::string strListing;
    const CXPathRowText text(doc);
    for (size_t i = 0; i < results.RowCount(); ++i) {
        const XPATHROW& row = results.Row(i);
        strListing += std::to_string(row.nLine) + ":" + std::to_string(row.nColumn) + " " + text.Text(row) + "\n";
    }
    return strListing;
}

class XPathQueryTest : public ::testing::Test {
protected:
    void SetUp() override { SetText(m_doc, CATALOG); }

    // Each call makes a new runner, so no budget carries over, but m_results is reused and must
    // hold only the rows of the latest query. The empty last argument means no step callback.
    XPATHOUTCOME Run(const std::string& strQuery, size_t nBudget = LARGE_BUDGET)
    {
        CXPathRunner runner(m_doc);
        runner.SetBudget(CMemoryBudget(nBudget));
        const XPATHOUTCOME outcome = runner.Run(strQuery, m_results, {});
        m_engine = runner.LastEngine();
        return outcome;
    }
    // The qualification is needed: inside the class the plain name finds this member and hides the
    // free function.
    std::string Listing() const { return ::Listing(m_doc, m_results); }
    size_t TextBytes() const { return CTextBufferSource(m_doc.TextBuffer()).Length(); }

    CQuilletDoc m_doc;
    CXPathResults m_results;
    XPathEngine m_engine = XPathEngine::None;
};

struct QUERYCASE {
    const char* pszQuery;
    const char* pszListing;
};

// The whole language on the tree.
TEST_F(XPathQueryTest, QueriesListTheirNodesWithLineColumnPathAndValue)
{
    const QUERYCASE aCases[] = {
        {"//_:book", "3:3 /catalog/book id=\"b1\"  XML & You 12.50\n"
                     "7:3 /catalog/book id=\"b2\"  Zweite\n"},
        {"//_:book/@lang", "3:17 /catalog/book id=\"b1\"/lang=\"en\"  en\n"
                           "8:9 /catalog/book id=\"b2\"/lang=\"de\"  de\n"},
        {"//_:book[@lang='de']/_:title", "8:19 /catalog/book id=\"b2\"/title  Zweite\n"},
        {"/_:catalog/_:book[2]/@id", "7:9 /catalog/book id=\"b2\"/id=\"b2\"  b2\n"},
        {"//_:title/text()", "4:12 /catalog/book id=\"b1\"/title/text()  XML & You\n"
                             "8:26 /catalog/book id=\"b2\"/title/text()  Zweite\n"},
        {"//m:price | //m:note", "5:5 /catalog/book id=\"b1\"/price  12.50\n"
                                 "9:3 /catalog/note  plain <raw> text\n"},
        {"//comment()", "8:40 /catalog/book id=\"b2\"/comment()  second\n"},
        {"//m:note/text()[2]", "9:17 /catalog/note/text()  <raw>\n"},
        {"//m:note/text()[3]", "9:34 /catalog/note/text()  text\n"},
        {"//book", ""},
        {"count(//_:book)", "Number: 2"},
        {"sum(//m:price) * 2", "Number: 25"},
        {"string(//_:title)", "String: XML & You"},
        {"boolean(//m:note)", "Boolean: true"},
        {"//*[local-name()='price']/@cur", "5:14 /catalog/book id=\"b1\"/price/cur=\"EUR\"  EUR\n"},
    };
    for (const QUERYCASE& testCase : aCases) {
        SCOPED_TRACE(testCase.pszQuery);
        const XPATHOUTCOME outcome = Run(testCase.pszQuery);
        // Node and scalar results have different statuses, so only failure is ruled out here.
        EXPECT_NE(outcome.status, XPathStatus::Error) << outcome.strMessage;
        EXPECT_EQ(m_engine, XPathEngine::Tree);
        EXPECT_EQ(Listing(), testCase.pszListing);
    }
}

// Queries that stream give the same rows through either engine.
TEST_F(XPathQueryTest, StreamingQueriesMatchTheTreesResults)
{
    const char* const aQueries[] = {"//_:book", "//_:book/@lang", "/_:catalog/_:book/_:title", "//m:price | //m:note",
                                    "//@id", "//*", "/_:catalog/*/@*", "//book"};
    for (const char* pszQuery : aQueries) {
        SCOPED_TRACE(pszQuery);
        // The large budget gives the reference listing first, then a budget of 0 repeats the
        // query. The engine check below makes sure the tree is not compared with itself.
        ASSERT_EQ(Run(pszQuery).status, XPathStatus::Nodes);
        const std::string strTree = Listing();
        ASSERT_EQ(Run(pszQuery, 0).status, XPathStatus::Nodes);
        EXPECT_EQ(m_engine, XPathEngine::Stream);
        EXPECT_EQ(Listing(), strTree);
    }
    // Equal listings could both be empty, so one streamed query is also held to a fixed count.
    EXPECT_EQ(Run("//_:book/@lang", 0).status, XPathStatus::Nodes);
    EXPECT_EQ(m_results.RowCount(), 2u);
}

TEST_F(XPathQueryTest, TheBudgetChoosesTheEngine)
{
    // The limit is inclusive: a budget of exactly the estimated tree size still gets the tree, and
    // one byte less switches to streaming.
    const size_t nTree = CMemoryBudget::TreeBytes(TextBytes());
    Run("//_:title", nTree);
    EXPECT_EQ(m_engine, XPathEngine::Tree);
    Run("//_:title", nTree - 1);
    EXPECT_EQ(m_engine, XPathEngine::Stream);
    EXPECT_EQ(m_results.RowCount(), 2u);
    // Outside the streaming part the query is refused, and says what streams.
    const XPATHOUTCOME outcome = Run("count(//_:title)", nTree - 1);
    EXPECT_EQ(outcome.status, XPathStatus::Error);
    EXPECT_NE(outcome.strMessage.find("Only streaming queries run on a document this big"), std::string::npos) << outcome.strMessage;
    EXPECT_NE(outcome.strMessage.find("without predicates"), std::string::npos) << outcome.strMessage;
}

struct BADCASE {
    const char* pszQuery;
    const char* pszMessage;
    // Counted from 0, or -1 when the message names no position. The message counts from 1: the
    // query //_:book[ has 9 characters, so its error just past the end has offset 9 and reads as
    // character 10.
    int nOffset;
};

TEST_F(XPathQueryTest, BadQueriesGetOneClearLine)
{
    const BADCASE aCases[] = {
        {"", "The query is empty: type an XPath expression, such as //book/@id", -1},
        {"   ", "The query is empty: type an XPath expression, such as //book/@id", -1},
        {"//_:book[", "XPath error at character 10 of the query: Invalid expression", 9},
        {"//_:book]", "XPath error at character 9 of the query: Invalid expression", 8},
        {"//x:book", "Unknown namespace prefix \"x\" in the query; the document element declares _ (urn:c), m (urn:m)",
         -1},
        {"foo(1)", "XPath error: Unregistered function: foo()", -1},
    };
    for (const BADCASE& testCase : aCases) {
        SCOPED_TRACE(testCase.pszQuery);
        // These errors must not depend on the engine, so each query runs with both budgets; only
        // the unregistered function gets a different message when streaming.
        for (const size_t nBudget : {LARGE_BUDGET, size_t(0)}) {
            const XPATHOUTCOME outcome = Run(testCase.pszQuery, nBudget);
            EXPECT_EQ(outcome.status, XPathStatus::Error);
            if (nBudget == 0 && std::string(testCase.pszQuery) == "foo(1)")
                continue; // refused as a query that does not stream
            EXPECT_EQ(outcome.strMessage, testCase.pszMessage);
            EXPECT_EQ(outcome.nErrorOffset, testCase.nOffset);
            EXPECT_EQ(m_results.RowCount(), 0u);
        }
    }
    // After all the failed queries the document's text must be unchanged. SavedText returns CRLF
    // line ends, so each line feed of the literal is widened before the comparison.
    std::string strText;
    m_doc.TextBuffer().SavedText(strText);
    std::string strCatalog;
    for (const char* p = CATALOG; *p; ++p)
        strCatalog += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    EXPECT_EQ(strText, strCatalog);
}

TEST_F(XPathQueryTest, ManyResultsAreCountedAndTheFirstOnesKept)
{
    CXPathRunner runner(m_doc);
    runner.SetBudget(CMemoryBudget(LARGE_BUDGET));
    for (const size_t nBudget : {LARGE_BUDGET, size_t(0)}) {
        runner.SetBudget(CMemoryBudget(nBudget));
        // Keeps at most three rows. The catalog has seven elements: itself, two books, two titles,
        // a price and a note. All are counted, and the result is marked as truncated.
        CXPathResults results(3);
        ASSERT_EQ(runner.Run("//*", results, {}).status, XPathStatus::Nodes);
        EXPECT_EQ(results.MatchCount(), 7u);
        EXPECT_EQ(results.RowCount(), 3u);
        EXPECT_TRUE(results.IsTruncated());
    }
}

TEST_F(XPathQueryTest, AnAbandonedQueryStopsAndSaysSo)
{
    CXPathRunner runner(m_doc);
    // A step that returns false must end the query in either engine, with Cancelled rather than an
    // error.
    for (const size_t nBudget : {LARGE_BUDGET, size_t(0)}) {
        runner.SetBudget(CMemoryBudget(nBudget));
        CXPathResults results;
        EXPECT_EQ(runner.Run("//*", results, [](size_t, size_t) { return false; }).status, XPathStatus::Cancelled);
    }
}

TEST_F(XPathQueryTest, TheQueryReadsTheTextAsItIsNow)
{
    // Parsed first so that the insertion below is what makes the tree out of date.
    ASSERT_TRUE(m_doc.ParseDocument());
    int nEndLine = 0;
    int nEndChar = 0;
    m_doc.TextBuffer().InsertNoUndo(nullptr, 9, 0, "  <book id=\"b3\"/>\r\n", nEndLine, nEndChar);
    EXPECT_FALSE(m_doc.IsTextParsed());
    ASSERT_EQ(Run("//_:book/@id").status, XPathStatus::Nodes);
    EXPECT_EQ(Listing(), "3:9 /catalog/book id=\"b1\"/id=\"b1\"  b1\n"
                         "7:9 /catalog/book id=\"b2\"/id=\"b2\"  b2\n"
                         "10:9 /catalog/book id=\"b3\"/id=\"b3\"  b3\n");
    // The tree pane was brought up to date with it.
    EXPECT_TRUE(m_doc.IsTextParsed());
    EXPECT_EQ(m_doc.FindItemForLine(10, m_doc.ElementTree().GetRootItem()), m_results.Row(2).hItem - 1);
}

TEST(XPathDocumentTest, ADocumentThatIsNotWellFormedOrEmptyRunsNothing)
{
    CQuilletDoc doc;
    CReportReceiver receiver;
    // The receiver is destroyed before the document, so it has to be removed at the end of the
    // test.
    doc.AddXmlView(&receiver, &receiver);
    CXPathResults results;
    SetText(doc, "<a>\n<b></a>\n");
    XPATHOUTCOME outcome = CXPathRunner(doc).Run("//b", results, {});
    EXPECT_EQ(outcome.status, XPathStatus::Error);
    EXPECT_EQ(outcome.strMessage, "The query did not run: the text is not well-formed (the status bar shows why)");
    // Parse Document's own report is posted, as Parse Document posts it.
    ASSERT_EQ(receiver.Reports().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the parser's wording open.
    EXPECT_EQ(receiver.Reports()[0]->Text()->rfind("Fatal XML error: ", 0), 0u);
    std::string strText;
    doc.TextBuffer().SavedText(strText);
    EXPECT_EQ(strText, "<a>\r\n<b></a>\r\n");

    SetText(doc, "");
    outcome = CXPathRunner(doc).Run("//b", results, {});
    EXPECT_EQ(outcome.strMessage, "The document is empty: there is nothing to query");
    doc.RemoveView(&receiver);
}

TEST(XPathDocumentTest, PrefixesOfTheDocumentElementAndItsDefaultNamespace)
{
    CQuilletDoc doc;
    SetText(doc, "<r xmlns=\"urn:d\" xmlns:a=\"urn:a\">\n"
                 "<a:x>1</a:x><x>2</x><y xmlns=\"\">3</y>\n"
                 "</r>\n");
    // Both x elements have the path /r/x, so the column tells them apart: a:x starts at 1 and the
    // other at 13. The empty xmlns takes y out of the default namespace, so //y finds it and //_:y
    // does not.
    const QUERYCASE aCases[] = {
        {"//a:x", "2:1 /r/x  1\n"},
        {"//_:x", "2:13 /r/x  2\n"},
        {"//y", "2:21 /r/y  3\n"},
        {"//_:y", ""},
    };
    for (const QUERYCASE& testCase : aCases) {
        SCOPED_TRACE(testCase.pszQuery);
        for (const size_t nBudget : {LARGE_BUDGET, size_t(0)}) {
            CXPathRunner runner(doc);
            runner.SetBudget(CMemoryBudget(nBudget));
            CXPathResults results;
            EXPECT_EQ(runner.Run(testCase.pszQuery, results, {}).status, XPathStatus::Nodes);
            EXPECT_EQ(Listing(doc, results), testCase.pszListing);
        }
    }
}

} // namespace

namespace {

// Columns count characters, a tab as one, as the parser's error reports do.
TEST(XPathPositionTest, ColumnsCountCharacters)
{
    CQuilletDoc doc;
    SetText(doc, "<r>\n"
                 "  <a>x &amp; y</a>\n"
                 "  <a>caf\xC3\xA9</a><b k=\"\xC3\xA9\" id=\"1\"/>\n"
                 "\t<b id=\"2\">caf\xC3\xA9 <c/>au lait</b>\n"
                 "<c>\xC3\xA9</c><c\n"
                 " \xC3\xA9=\"x\" id=\"3\"/>\n"
                 "</r>\n");
    for (const size_t nBudget : {size_t(1) << 40, size_t(0)}) {
        CXPathRunner runner(doc);
        runner.SetBudget(CMemoryBudget(nBudget));
        CXPathResults results;
        ASSERT_EQ(runner.Run("//b | //@id", results, {}).status, XPathStatus::Nodes);
        EXPECT_EQ(Listing(doc, results), "3:14 /r/b id=\"1\"\n"
                                         "3:23 /r/b id=\"1\"/id=\"1\"  1\n"
                                         "4:2 /r/b id=\"2\"  caf\xC3\xA9 au lait\n"
                                         "4:5 /r/b id=\"2\"/id=\"2\"  2\n"
                                         "6:8 /r/c id=\"3\"/id=\"3\"  3\n");
    }
}

// Text, comments and instructions start where their first character does;
// outside the document element they have no tree item.
TEST(XPathPositionTest, OtherNodesStartWhereTheirTextDoes)
{
    CQuilletDoc doc;
    SetText(doc, "<?pi x?>\n"
                 "<!-- c -->\n"
                 "<r>\n"
                 "  <a>one\n"
                 "two</a> <b/>tail\n"
                 "</r>\n");
    CXPathRunner runner(doc);
    // Text nodes of white space alone are listed too, with an empty value: the line break after
    // the r tag at 3:4 and the single space at 5:8. A line break inside a value is shown as a
    // space, so the text of a reads "one two".
    const QUERYCASE aCases[] = {
        {"/processing-instruction() | /comment()", "1:1 /processing-instruction()  x\n2:1 /comment()  c\n"},
        {"/r/a/text()", "4:6 /r/a/text()  one two\n"},
        {"/r/text()", "3:4 /r/text()\n5:8 /r/text()\n5:13 /r/text()  tail\n"},
    };
    for (const QUERYCASE& testCase : aCases) {
        SCOPED_TRACE(testCase.pszQuery);
        CXPathResults results;
        ASSERT_EQ(runner.Run(testCase.pszQuery, results, {}).status, XPathStatus::Nodes);
        EXPECT_EQ(Listing(doc, results), testCase.pszListing);
    }
}

// The element tree holds an entity's elements at each reference. The
// stream sees them there too; libxml2's XPath, which substitutes no entity,
// does not look into a reference (as xmllint --xpath without --noent).
TEST(XPathPositionTest, ElementsOfEntitiesAreFoundAtEachReferenceWhenStreaming)
{
    CQuilletDoc doc;
    // Both references expand to an x element, so the streamed listing has two more rows than the
    // tree's.
    SetText(doc, "<!DOCTYPE r [<!ENTITY e \"<x id='1'/>\">]>\n"
                 "<r>&e;<y/>\n"
                 "&e;<z a=\"&#169;\"/></r>\n");
    CXPathRunner runner(doc);
    runner.SetBudget(CMemoryBudget(0));
    CXPathResults results;
    ASSERT_EQ(runner.Run("//* | //@a", results, {}).status, XPathStatus::Nodes);
    // An element from an entity is placed just behind its reference, so x shares 2:7 with y and
    // 3:4 with z. The value of r keeps the references as written, while the character reference in
    // the attribute is resolved.
    EXPECT_EQ(Listing(doc, results), "2:1 /r  &e; &e;\n"
                                     "2:7 /r/x id=\"1\"\n"
                                     "2:7 /r/y\n"
                                     "3:4 /r/x id=\"1\"\n"
                                     "3:4 /r/z\n"
                                     "3:7 /r/z/a=\"\xC2\xA9\"  \xC2\xA9\n");
    runner.SetBudget(CMemoryBudget(size_t(1) << 40));
    ASSERT_EQ(runner.Run("//* | //@a", results, {}).status, XPathStatus::Nodes);
    // The tree gives r, y, z and the attribute. Row 2 is therefore z, at the same 3:4 as when
    // streaming, although the x elements before it are not listed.
    ASSERT_EQ(results.RowCount(), 4u);
    EXPECT_EQ(results.Row(2).nLine, 3);
    EXPECT_EQ(results.Row(2).nColumn, 4);
    EXPECT_EQ(CXPathRowText(doc).Value(results.Row(3)), "\xC2\xA9");
}

} // namespace
