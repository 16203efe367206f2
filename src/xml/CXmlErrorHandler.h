#pragma once

#include "xml/ISAXErrorHandler.h"

#include <string>
#include <vector>

class CTextBuffer;

// One problem the reader reported: the text for the status bar and the
// line to select, with its length when the report was made.
struct XMLREPORT {
    int nLine; // 0-based
    int nLength;
    std::string strText;
};

// Turns each problem the reader reports into one line of text with its
// position and keeps it, with the line to select, until the parse is over
// and the document takes the reports to show them.
class CXmlErrorHandler : public ISAXErrorHandler {
public:
    // Reports measure their lines in text until a parse says otherwise.
    explicit CXmlErrorHandler(const CTextBuffer& text) : m_pOwnText(&text), m_pText(&text) {}

    int error(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;
    int fatalError(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;
    int ignorableWarning(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override;

    // A parse of text (the document's, or a file being opened) starts: the
    // reports kept so far go, and the new ones measure text's lines.
    void BeginReports(const CTextBuffer& text);
    bool HasReports() const { return !m_arrReports.empty(); }
    // The reports since BeginReports, in the order made; the handler keeps
    // none and measures the first text's lines again.
    std::vector<XMLREPORT> EndReports();

private:
    int Report(const char* pszPrefix, const ISAXLocator& locator, std::string_view strMessage, int nErrorCode);
    void FormatReport(const ISAXLocator& locator, std::string_view strMessage);
    void KeepReport(const ISAXLocator& locator, const std::string& strText);

    const CTextBuffer* m_pOwnText;
    const CTextBuffer* m_pText;
    std::vector<XMLREPORT> m_arrReports;
    std::string m_strMessage;
};
