// What every validation does on the parse: problems listed as results and
// counted.

#include "validate/CValidationHook.h"

#include "xml/IResultList.h"
#include "xml/ISAXLocator.h"

namespace {

// Turns messages from the parser and from validators into rows of the result list and counts them
// as errors or warnings. Whatever way a message comes in, it ends in AddRow. Parse reports and
// validity errors bring their own locator; a validator's callback has none, so AddProblem uses the
// one remembered when the parser was created.
constexpr const char* WHITE_SPACE = " \t\n\v\f\r";

std::string_view Trimmed(std::string_view str)
{
    const size_t nFirst = str.find_first_not_of(WHITE_SPACE);
    if (nFirst == std::string_view::npos)
        return {};
    // For "  ab\n" the first kept index is 2 and the last 3, so the length is 3 + 1 - 2 = 2.
    return str.substr(nFirst, str.find_last_not_of(WHITE_SPACE) + 1 - nFirst);
}

const char* ReportPrefix(int nLevel)
{
    switch (nLevel) {
    case XML_ERR_WARNING:
        return "XML warning: ";
    case XML_ERR_ERROR:
        return "XML error: ";
    default:
        return "Fatal XML error: ";
    }
}

} // namespace

CValidationHook::CValidationHook(IResultList& results, std::string strDocumentPath)
    : m_results(results), m_strDocumentPath(std::move(strDocumentPath))
{
}

void CValidationHook::OnParserCreated(xmlParserCtxtPtr, const ISAXLocator& locator)
{
    // Only the address is kept, so the locator must outlive every later use of Line and Column,
    // which give 0 until it is set.
    m_pLocator = &locator;
}

void CValidationHook::OnValidityError(const ISAXLocator& locator, const xmlError& error)
{
    AddResult(locator.getLineNumber(), locator.getColumnNumber(), error.level == XML_ERR_WARNING,
              error.message ? error.message : "");
}

void CValidationHook::OnReport(int nLevel, const ISAXLocator& locator, std::string_view strMessage)
{
    AddRow(locator.getLineNumber(), locator.getColumnNumber(), nLevel == XML_ERR_WARNING, ReportPrefix(nLevel),
           strMessage);
}

void CValidationHook::OnValidatorError(void* pHook, xmlErrorPtr pError)
{
    // The void pointer must have been made from a CValidationHook*, not from a subclass pointer,
    // because this cast converts it straight back to that type.
    if (pError && pError->level != XML_ERR_NONE)
        static_cast<CValidationHook*>(pHook)->AddProblem(pError->level == XML_ERR_WARNING,
                                                          pError->message ? pError->message : "");
}

void CValidationHook::AddProblem(bool bWarning, std::string_view strMessage)
{
    AddResult(Line(), Column(), bWarning, strMessage);
}

void CValidationHook::AddResult(int nLine, int nColumn, bool bWarning, std::string_view strMessage)
{
    AddRow(nLine, nColumn, bWarning, bWarning ? "Warning: " : "", strMessage);
}

void CValidationHook::AddRow(int nLine, int nColumn, bool bWarning, const char* pszPrefix, std::string_view strMessage)
{
    if (bWarning)
        ++m_nWarnings;
    else
        ++m_nErrors;
    // Checked before the row is added, so the list is shown for the first row and not again for
    // each later one.
    if (m_results.ResultCount() == 0)
        m_results.ShowResults();
    m_strRow.assign(pszPrefix);
    m_strRow.append(Trimmed(strMessage));
    m_results.AddResult(nLine, nColumn, m_strRow);
}

int CValidationHook::Line() const
{
    return m_pLocator ? m_pLocator->getLineNumber() : 0;
}

int CValidationHook::Column() const
{
    return m_pLocator ? m_pLocator->getColumnNumber() : 0;
}
