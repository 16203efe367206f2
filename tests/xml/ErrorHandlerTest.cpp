#include "ParsedDocFixture.h"

#include "xml/CXmlErrorHandler.h"
#include "xml/ISAXLocator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CFixedLocator : public ISAXLocator {
public:
    CFixedLocator(int nLine, int nColumn) : m_nLine(nLine), m_nColumn(nColumn) {}
    int getLineNumber() const override { return m_nLine; }
    int getColumnNumber() const override { return m_nColumn; }

private:
    int m_nLine;
    int m_nColumn;
};

class ErrorHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.AddXmlView(&m_receiver, &m_receiver);
        SetText(m_doc, "<a>\n  <b>\n</c>\n</a>");
    }
    void TearDown() override { m_doc.RemoveView(&m_receiver); }
    // A parse of the text fails (or, for a warning, succeeds) with this one
    // report, selecting nLength characters from the start of line nLine.
    void ExpectOneReport(const char* pszReport, int nLine, int nLength, bool bParsed = false)
    {
        const size_t nBefore = m_receiver.Reports().size();
        EXPECT_EQ(m_doc.ParseDocument(), bParsed);
        const auto& reports = m_receiver.Reports();
        ASSERT_EQ(reports.size(), nBefore + 1);
        EXPECT_EQ(*reports.back()->Text(), pszReport);
        EXPECT_EQ(reports.back()->Info().pView, &m_receiver);
        EXPECT_EQ(reports.back()->Info().ptStart, CPoint(0, nLine));
        EXPECT_EQ(reports.back()->Info().nLength, nLength);
    }

    CQuilletDoc m_doc;
    CReportReceiver m_receiver;
    CXmlErrorHandler m_handler{m_doc.TextBuffer()};
};

TEST_F(ErrorHandlerTest, ReportsReadAsPrefixMessageAndPosition)
{
    using Callback = int (CXmlErrorHandler::*)(const ISAXLocator&, std::string_view, int);
    struct Case {
        Callback pfn;
        const char* pszMessage;
        int nLine;
        int nColumn;
        const char* pszText; // null: nothing posted
        int nSelectedLine;
        int nLength;
    };
    const Case cases[] = {
        {&CXmlErrorHandler::fatalError, "Opening and ending tag mismatch: b line 2 and c\n", 3, 5,
         "Fatal XML error: Opening and ending tag mismatch: b line 2 and c Line 3, Column 5", 2, 4},
        {&CXmlErrorHandler::error, "spaced out \t\r\n \v\f", 2, 1, "XML error: spaced out Line 2, Column 1", 1, 5},
        {&CXmlErrorHandler::ignorableWarning, "odd", 1, 7, "XML warning: odd Line 1, Column 7", 0, 3},
        {&CXmlErrorHandler::fatalError, "\n", 4, 2, "Fatal XML error: Line 4, Column 2", 3, 4},
        {&CXmlErrorHandler::fatalError, "past the text", 9, 1, "Fatal XML error: past the text Line 9, Column 1", 8, 0},
        {&CXmlErrorHandler::fatalError, "no line", 0, 3, nullptr, 0, 0},
        {&CXmlErrorHandler::error, "before the text", -2, 3, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszMessage);
        EXPECT_EQ((m_handler.*c.pfn)(CFixedLocator(c.nLine, c.nColumn), c.pszMessage, 76), 76);
        const std::vector<XMLREPORT> reports = m_handler.EndReports();
        if (!c.pszText) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].strText, c.pszText);
        EXPECT_EQ(reports[0].nLine, c.nSelectedLine);
        EXPECT_EQ(reports[0].nLength, c.nLength);
    }
    // The handler posts nothing itself: the document shows the reports.
    EXPECT_TRUE(m_receiver.Reports().empty());
}

TEST_F(ErrorHandlerTest, LineLengthIsTakenWhenTheReportIsMade)
{
    m_handler.fatalError(CFixedLocator(2, 1), "m", 1);
    int nEndLine = 0;
    int nEndChar = 0;
    m_doc.TextBuffer().InsertNoUndo(nullptr, 1, 0, "longer ", nEndLine, nEndChar);
    const std::vector<XMLREPORT> reports = m_handler.EndReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].nLength, 5);
}

// Reports of a parse of another text (a file being opened) measure its
// lines, and the next parse starts with none.
TEST_F(ErrorHandlerTest, ReportsBelongToTheParseThatMadeThem)
{
    CTextBuffer other;
    ASSERT_TRUE(other.CreateEmpty(LINEEND_CRLF));
    int nEndLine = 0;
    int nEndChar = 0;
    ASSERT_TRUE(other.InsertNoUndo(nullptr, 0, 0, "x\r\nmuch longer", nEndLine, nEndChar));
    m_handler.error(CFixedLocator(1, 1), "before", 1);
    m_handler.BeginReports(other);
    EXPECT_FALSE(m_handler.HasReports());
    m_handler.error(CFixedLocator(2, 1), "during", 1);
    EXPECT_TRUE(m_handler.HasReports());
    std::vector<XMLREPORT> reports = m_handler.EndReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].strText, "XML error: during Line 2, Column 1");
    EXPECT_EQ(reports[0].nLength, 11);
    m_handler.error(CFixedLocator(2, 1), "after", 1);
    reports = m_handler.EndReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].nLength, 5); // the document's "  <b>" again
}

TEST_F(ErrorHandlerTest, WithoutXmlViewTheReportIsDropped)
{
    m_doc.RemoveView(&m_receiver);
    EXPECT_FALSE(m_doc.ParseDocument());
    m_doc.AddXmlView(&m_receiver, &m_receiver);
    EXPECT_TRUE(m_receiver.Reports().empty());
}

// Another view of the text, added first, is not the XML view.
TEST_F(ErrorHandlerTest, ReportsGoToTheViewAddedAsTheXmlView)
{
    CReportReceiver other;
    m_doc.RemoveView(&m_receiver);
    m_doc.AddView(&other);
    m_doc.AddXmlView(&m_receiver, &m_receiver);
    EXPECT_EQ(m_doc.XmlTextView(), &m_receiver);
    ExpectOneReport("Fatal XML error: Opening and ending tag mismatch: b line 2 and c Line 3, Column 5", 2, 4);
    EXPECT_TRUE(other.Reports().empty());
    m_doc.RemoveView(&other);
}

// The whole path: the reader's report reaches the XML view once the parse
// is over. A line that holds line feeds of its own (an LF CR file's lone
// LF) is still the line reported, and its column counts from its start.
TEST_F(ErrorHandlerTest, ParseErrorsArePostedToTheXmlView)
{
    struct Case {
        const char* pszBytes;
        const char* pszReport;
        int nLine;
        int nLength;
        bool bParsed = false;
    };
    const Case cases[] = {
        {"<a>\n  <b>\n</c>\n</a>", "Fatal XML error: Opening and ending tag mismatch: b line 2 and c Line 3, Column 5",
         2, 4},
        {"<a></b>", "Fatal XML error: Opening and ending tag mismatch: a line 1 and b Line 1, Column 8", 0, 7},
        {"", "Fatal XML error: Document is empty Line 1, Column 1", 0, 0},
        {"<r>\r\n<p:a/>\r\n<b/>\r\n</r>", "XML error: Namespace prefix p on a is not defined Line 2, Column 5", 1, 6},
        // Mixed line ends: every LF ends a line.
        {"<r>\n\r<a>\n</b>\n\r</r>",
         "Fatal XML error: Opening and ending tag mismatch: a line 2 and b Line 3, Column 5", 2, 4},
        {"<r>\n\r<a/>\n\n<b/>\n\r<c>\n\r</r>",
         "Fatal XML error: Opening and ending tag mismatch: c line 5 and r Line 6, Column 6", 5, 4},
        {"<r>\n<a/>\r\n<p:b/>\n</r>", "XML error: Namespace prefix p on b is not defined Line 3, Column 5", 2, 6},
        // The DTD not read may declare it.
        {"<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>&nbsp;</r>", "XML warning: Entity 'nbsp' not defined Line 2, Column 10", 1,
         13, true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszBytes);
        ASSERT_TRUE(LoadBytes(m_doc, dir.filePath("text.xml").toStdString(), c.pszBytes));
        ExpectOneReport(c.pszReport, c.nLine, c.nLength, c.bParsed);
    }
}

// Line feeds typed into a line: the reader counts them as lines, the
// report names the line that holds them and the column within it.
TEST_F(ErrorHandlerTest, ErrorsInLinesHoldingLineFeedsNameTheirLine)
{
    struct Case {
        std::vector<std::string> arrLines;
        const char* pszReport;
        int nLine;
        int nLength;
    };
    const Case cases[] = {
        {{"<r>", "<a>\n</b>", "</r>"},
         "Fatal XML error: Opening and ending tag mismatch: a line 2 and b Line 2, Column 9", 1, 8},
        {{"<r>", "<a/>\n\n<b/>", "<c>", "</r>"},
         "Fatal XML error: Opening and ending tag mismatch: c line 5 and r Line 4, Column 6", 3, 4},
        {{"<r>", "<a/>\n<p:b/>", "</r>"}, "XML error: Namespace prefix p on b is not defined Line 2, Column 10", 1, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrLines[1]);
        SetLines(m_doc, LINEEND_LFCR, c.arrLines);
        ExpectOneReport(c.pszReport, c.nLine, c.nLength);
    }
}

} // namespace
