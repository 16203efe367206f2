// Collecting the reader's reports: the status-bar text and the line to select.

#include "xml/CXmlErrorHandler.h"

#include "textbuffer/CTextBuffer.h"
#include "xml/ISAXLocator.h"

namespace {

constexpr const char* WHITE_SPACE = " \t\n\v\f\r";

void Trim(std::string& str)
{
    // For text of white space alone, find_last_not_of returns npos, npos + 1 wraps to 0 and the
    // whole string is erased.
    str.erase(str.find_last_not_of(WHITE_SPACE) + 1);
    str.erase(0, str.find_first_not_of(WHITE_SPACE));
}

} // namespace

int CXmlErrorHandler::error(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode)
{
    return Report("XML error: ", locator, strMessage, nErrorCode);
}

int CXmlErrorHandler::fatalError(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode)
{
    return Report("Fatal XML error: ", locator, strMessage, nErrorCode);
}

int CXmlErrorHandler::ignorableWarning(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode)
{
    return Report("XML warning: ", locator, strMessage, nErrorCode);
}

// The reader's own code goes back unchanged, so the reader decides by its
// rules whether to go on.
int CXmlErrorHandler::Report(const char* pszPrefix, const ISAXLocator& locator, std::string_view strMessage,
                             int nErrorCode)
{
    m_strMessage = pszPrefix;
    FormatReport(locator, strMessage);
    KeepReport(locator, m_strMessage);
    return nErrorCode;
}

void CXmlErrorHandler::FormatReport(const ISAXLocator& locator, std::string_view strMessage)
{
    const int nLine = locator.getLineNumber();
    const int nColumn = locator.getColumnNumber();
    m_strMessage.append(strMessage);
    Trim(m_strMessage);
    m_strMessage += " Line " + std::to_string(nLine) + ", Column " + std::to_string(nColumn);
}

void CXmlErrorHandler::BeginReports(const CTextBuffer& text)
{
    m_pText = &text;
    m_arrReports.clear();
}

std::vector<XMLREPORT> CXmlErrorHandler::EndReports()
{
    m_pText = m_pOwnText;
    std::vector<XMLREPORT> arrReports;
    arrReports.swap(m_arrReports);
    return arrReports;
}

// Kept, not shown at once: the XML view selects the line after the parse
// and its caller have finished.
void CXmlErrorHandler::KeepReport(const ISAXLocator& locator, const std::string& strText)
{
    const int nLine = locator.getLineNumber() - 1;
    if (nLine < 0)
        return;
    const int nLength = nLine < m_pText->LineCount() ? m_pText->LineLength(nLine) : 0;
    m_arrReports.push_back({nLine, nLength, strText});
}
