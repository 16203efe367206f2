#pragma once

#include "xml/ISAXErrorHandler.h"

#include <string>
#include <vector>

class CQuilletDoc;
class CTextBuffer;

// Turns each problem the reader reports into one line of text with its
// position and posts it, with the line to select, to the XML view.
class CXmlErrorHandler : public ISAXErrorHandler {
public:
    explicit CXmlErrorHandler(CQuilletDoc* pDoc) : m_pDoc(pDoc) {}

    int error(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;
    int fatalError(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;
    int ignorableWarning(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;

    // During a parse of text (the document's, or a file being opened),
    // reports are kept, with the lengths of text's lines, until the parse
    // ends: posted when it completes, dropped when it is abandoned.
    // ReleaseReports tells whether it posted any.
    void HoldReports(const CTextBuffer& text);
    bool ReleaseReports(bool bPost);
    bool HoldsReports() const { return !m_arrHeld.empty(); }

private:
    struct HELDREPORT {
        int nLine;
        int nLength;
        std::string strText;
    };

    int Report(const char* pszPrefix, const ISAXLocator& locator, std::string_view strMessage, int nErrorCode);
    void FormatReport(const ISAXLocator& locator, std::string_view strMessage);
    void PostReport(const ISAXLocator& locator, const std::string& strText);
    void Post(int nLine, int nLength, std::string strText) const;

    CQuilletDoc* m_pDoc;
    const CTextBuffer* m_pHeldFor = nullptr;
    std::vector<HELDREPORT> m_arrHeld;
    std::string m_strMessage;
};
