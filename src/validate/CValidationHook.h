#pragma once

#include "xml/IXmlParseHook.h"

#include <string>
#include <string_view>

class IResultList;

// What every validation does on the parse: lists each problem as a result
// (line, column, message) in document order, counts errors and warnings,
// and lists the parse's own reports too, so a validation shows all Parse
// Document shows and more. Subclasses plug a validator in.
class CValidationHook : public IXmlParseHook {
public:
    CValidationHook(IResultList& results, std::string strDocumentPath);

    std::string DocumentUrl() const override { return m_strDocumentPath; }
    void OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator& locator) override;
    void OnStartElement(xmlParserCtxtPtr, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                        int, const xmlChar**) override
    {
    }
    void OnEndElement(xmlParserCtxtPtr, const xmlChar*, const xmlChar*, const xmlChar*) override {}
    void OnCharacters(xmlParserCtxtPtr, const xmlChar*, int) override {}
    void OnValidityError(const ISAXLocator& locator, const xmlError& error) override;
    void OnReport(int nLevel, const ISAXLocator& locator, std::string_view strMessage) override;
    void OnParserFinished(xmlParserCtxtPtr, bool) override {}

    // A result at the reader's position; a warning says so.
    void AddProblem(bool bWarning, std::string_view strMessage);
    void AddResult(int nLine, int nColumn, bool bWarning, std::string_view strMessage);
    // A problem libxml2 reports through a validator's own error callback.
    static void OnValidatorError(void* pHook, xmlErrorPtr pError);

    int ErrorCount() const { return m_nErrors; }
    int WarningCount() const { return m_nWarnings; }

protected:
    int Line() const;
    int Column() const;

private:
    void AddRow(int nLine, int nColumn, bool bWarning, const char* pszPrefix, std::string_view strMessage);
    IResultList& m_results;
    std::string m_strDocumentPath;
    const ISAXLocator* m_pLocator = nullptr;
    std::string m_strRow;
    int m_nErrors = 0;
    int m_nWarnings = 0;
};
