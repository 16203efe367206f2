// Running a query on the text as it is now, on the tree or streaming.

#include "xpath/CXPathRunner.h"

#include "res/ResourceIds.h"
#include "xml/CQuilletDoc.h"
#include "xml/CTextBufferSource.h"
#include "xpath/CStreamQuery.h"
#include "xpath/CTreeQuery.h"
#include "xpath/CXPathErrorCapture.h"
#include "xpath/CXPathResults.h"

#include <libxml/xpath.h>

#include <memory>
#include <string>

namespace {

std::string_view Trimmed(std::string_view str)
{
    const size_t nFirst = str.find_first_not_of(" \t\r\n");
    // Without this test, substr() would be called with npos and throw for a query of white space
    // alone.
    if (nFirst == std::string_view::npos)
        return {};
    return str.substr(nFirst, str.find_last_not_of(" \t\r\n") - nFirst + 1);
}

std::string Megabytes(size_t nBytes)
{
    // Rounds up to whole units of 1048576 bytes: 1 byte gives "1 MB" and 1048577 bytes give "2
    // MB".
    return std::to_string((nBytes + (1 << 20) - 1) >> 20) + " MB";
}

// libxml2 compiles a query without a document: faults of its syntax show
// before the text is read.
XPATHOUTCOME CheckSyntax(const std::string& strQuery)
{
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> pContext(xmlXPathNewContext(nullptr),
                                                                             xmlXPathFreeContext);
    if (!pContext)
        throw std::bad_alloc();
    // Must be made before the compile, so that the error and its offset in the query are recorded.
    const CXPathErrorCapture capture;
    const xmlXPathCompExprPtr pCompiled =
        xmlXPathCtxtCompile(pContext.get(), reinterpret_cast<const xmlChar*>(strQuery.c_str()));
    if (!pCompiled)
        return capture.Outcome();
    xmlXPathFreeCompExpr(pCompiled);
    // Only says that no fault was found. Run() tests for Error and makes no use of the status
    // otherwise.
    return {XPathStatus::Nodes, {}, -1};
}

} // namespace

XPATHOUTCOME CXPathRunner::Run(std::string_view strQuery, CXPathResults& results, const Step& step)
{
    // Cleared before any check, so a query that is refused leaves no rows of the one before.
    results.Clear();
    m_lastEngine = XPathEngine::None;
    const std::string strText(Trimmed(strQuery));
    if (strText.empty())
        return XPathError("The query is empty: type an XPath expression, such as //book/@id");
    // The cheap checks come first: a fault in the query is reported without parsing a large
    // document.
    const XPATHOUTCOME syntax = CheckSyntax(strText);
    if (syntax.status == XPathStatus::Error)
        return syntax;
    if (IsEmptyText())
        return XPathError("The document is empty: there is nothing to query");
    if (!m_doc.IsTextParsed()) {
        bool bCompleted = false;
        m_doc.ParseDocument(nullptr, IDS_PARSING, bCompleted);
        // Parsing that did not complete counts as cancelled. Parsing that completed and still left
        // the text unparsed means it is not well-formed.
        if (!bCompleted)
            return {XPathStatus::Cancelled, {}, -1};
        if (!m_doc.IsTextParsed())
            return XPathError("The query did not run: the text is not well-formed (the status bar shows why)");
    }
    const CTextBuffer& text = m_doc.TextBuffer();
    const size_t nTextBytes = TextBytes();
    // The tree is preferred whenever it fits the budget, since it takes the whole of XPath.
    // Streaming is tried only for larger texts, and a query it cannot take is refused with
    // m_lastEngine still None.
    if (m_budget.TreeFits(nTextBytes)) {
        m_lastEngine = XPathEngine::Tree;
        // The query object is a temporary, so its tree is handed to CTreeDisposal as soon as Run()
        // returns. The rows hold lines, columns and item numbers, not nodes, and so outlive the
        // tree.
        return CTreeQuery(text, nTextBytes).Run(strText, results, step);
    }
    if (!CStreamQuery::IsStreamable(strText))
        return XPathError(TooBigMessage(nTextBytes));
    m_lastEngine = XPathEngine::Stream;
    return CStreamQuery(text, nTextBytes).Run(strText, results, step);
}

// Adding up the lengths of millions of lines would hold the window up; the
// text of an unchanged file is about as long as the file.
size_t CXPathRunner::TextBytes() const
{
    const CTextBuffer& text = m_doc.TextBuffer();
    // Edited text, or a file size of 0, goes to the exact count below.
    if (!text.IsDirty() && text.LoadedFile().nSize > 0)
        return static_cast<size_t>(text.LoadedFile().nSize);
    return CTextBufferSource(text).Length();
}

bool CXPathRunner::IsEmptyText() const
{
    const CTextBuffer& text = m_doc.TextBuffer();
    // A buffer may hold no lines or a single line without characters, and both count as empty.
    return text.LineCount() == 0 || (text.LineCount() == 1 && text.LineLength(0) == 0);
}

std::string CXPathRunner::TooBigMessage(size_t nTextBytes) const
{
    // Gives the estimated size of the tree, not of the text, since that is what is weighed against
    // the budget.
    return "Only streaming queries run on a document this big (its tree would take about " +
           Megabytes(CMemoryBudget::TreeBytes(nTextBytes)) + " of the " + Megabytes(m_budget.Bytes()) +
           " set aside): " + CStreamQuery::SUBSET;
}
