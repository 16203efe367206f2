#pragma once

#include "xml/ISAXErrorHandler.h"

#include <string>

class CQuilletDoc;

// Turns each problem the reader reports into one line of text with its
// position and posts it, with the line to select, to the XML view.
class CXmlErrorHandler : public ISAXErrorHandler {
public:
    explicit CXmlErrorHandler(CQuilletDoc* pDoc) : m_pDoc(pDoc) {}

    int error(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;
    int fatalError(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;
    int ignorableWarning(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;

private:
    int Report(const char* pszPrefix, const ISAXLocator& locator, std::string_view strMessage, int nErrorCode);
    void FormatReport(const ISAXLocator& locator, std::string_view strMessage);
    void PostReport(const ISAXLocator& locator, const std::string& strText);

    CQuilletDoc* m_pDoc;
    std::string m_strMessage;
};
