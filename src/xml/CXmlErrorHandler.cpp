#include "xml/CXmlErrorHandler.h"

#include "framework/CView.h"
#include "textbuffer/CTextBuffer.h"
#include "xml/CQuilletDoc.h"
#include "xml/CShowXmlLineMessage.h"
#include "xml/ISAXLocator.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* WHITE_SPACE = " \t\n\v\f\r";

void Trim(std::string& str)
{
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
    PostReport(locator, m_strMessage);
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

void CXmlErrorHandler::HoldReports(const CTextBuffer& text)
{
    m_pHeldFor = &text;
    m_arrHeld.clear();
}

bool CXmlErrorHandler::ReleaseReports(bool bPost)
{
    m_pHeldFor = nullptr;
    std::vector<HELDREPORT> arrHeld;
    arrHeld.swap(m_arrHeld);
    if (!bPost)
        return false;
    for (HELDREPORT& report : arrHeld)
        Post(report.nLine, report.nLength, std::move(report.strText));
    return !arrHeld.empty();
}

void CXmlErrorHandler::PostReport(const ISAXLocator& locator, const std::string& strText)
{
    const int nLine = locator.getLineNumber() - 1;
    if (nLine < 0)
        return;
    if (!m_pHeldFor) {
        Post(nLine, m_pDoc->XmlViewLineLength(nLine), strText);
        return;
    }
    const int nLength = nLine < m_pHeldFor->LineCount() ? m_pHeldFor->LineLength(nLine) : 0;
    m_arrHeld.push_back({nLine, nLength, strText});
}

// Posted, not shown at once: the view selects the line after the parse and
// its caller have finished.
void CXmlErrorHandler::Post(int nLine, int nLength, std::string strText) const
{
    CView* pView = m_pDoc->FindXmlView();
    if (!pView)
        return;
    const SHOWLINEINFO info = {pView, CPoint(0, nLine), nLength};
    pView->PostMessage(std::make_unique<CShowXmlLineMessage>(info, std::make_unique<std::string>(std::move(strText))));
}
