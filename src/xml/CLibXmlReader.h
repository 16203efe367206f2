#pragma once

#include "xml/CLibXmlAttributes.h"
#include "xml/CSAXLocator.h"
#include "xml/ISAXXMLReader.h"
#include "xml/IXmlParseHook.h"

#include <libxml/parser.h>

#include <exception>
#include <string>

// The SAX reader over libxml2's push parser. It never reads a file or the
// network for an external entity or DTD, keeps libxml2's limits on entity
// expansion, text size and nesting depth, and stops at the first fatal
// error (or at an error its handler does not let pass).
class CLibXmlReader : public ISAXXMLReader {
public:
    CLibXmlReader();

    void putContentHandler(ISAXContentHandler* pHandler) override { m_pContentHandler = pHandler; }
    void putErrorHandler(ISAXErrorHandler* pHandler) override { m_pErrorHandler = pHandler; }
    void putParseHook(IXmlParseHook* pHook) override { m_pHook = pHook; }
    bool parse(ISAXInputSource& input) override;

private:
    static void OnStartDocument(void* pCtx);
    static void OnEndDocument(void* pCtx);
    static void OnStartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                               const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces,
                               int nAttributes, int nDefaulted, const xmlChar** pAttributes);
    static void OnEndElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                             const xmlChar* pszUri);
    static void OnCharacters(void* pCtx, const xmlChar* pch, int nLength);
    static void OnComment(void* pCtx, const xmlChar* pszValue);
    static void OnProcessingInstruction(void* pCtx, const xmlChar* pszTarget, const xmlChar* pszData);
    static void OnExternalSubset(void* pCtx, const xmlChar* pszName, const xmlChar* pszExternalId,
                                 const xmlChar* pszSystemId);
    static void TellMarkup(void* pCtx, XmlMarkup markup);
    static xmlEntityPtr OnEntity(void* pCtx, const xmlChar* pszName);
    static xmlEntityPtr OnParameterEntity(void* pCtx, const xmlChar* pszName);
    static void OnError(void* pCtx, xmlErrorPtr pError);
    static void OnUnreportedError(void* pReader, xmlErrorPtr pError);

    // An error libxml2 raised without calling the handler.
    struct UNREPORTED {
        int nCode = 0;
        std::string strMessage;
        int nLine = 0;
        int nColumn = 0;
    };

    void FeedParser(ISAXInputSource& input, char* pChunk, size_t nFirst);
    void WaitForHandler(ISAXInputSource& input);
    xmlParserCtxtPtr CreateParser();
    void CheckResult(int nResult);
    void ReportUnreported(int nResult);
    void StartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix, const xmlChar* pszUri,
                      int nAttributes, const xmlChar** pAttributes);
    void EndElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix, const xmlChar* pszUri);
    void Report(int nLevel, const char* pszMessage, int nCode);
    void SetPosition(int nLine, int nColumn);
    void SetTagPosition(void* pCtx);
    bool InEntity(void* pCtx) const;
    void SetReferencePosition();
    std::string_view QName(const xmlChar* pszPrefix, std::string_view strLocalName);
    std::string_view Uri(const xmlChar* pszUri);
    void Stop();
    bool StopsHere(void* pCtx);
    template <class Call> void Guarded(Call call);

    xmlSAXHandler m_sax;
    ISAXContentHandler* m_pContentHandler = nullptr;
    ISAXErrorHandler* m_pErrorHandler = nullptr;
    IXmlParseHook* m_pHook = nullptr;

    // State of one parse
    xmlParserCtxtPtr m_pCtxt = nullptr;
    ISAXInputSource* m_pInput = nullptr;
    bool m_bMapPositions = false; // the input's lines are not the parser's
    int m_nInputLines = INT_MAX;
    CSAXLocator m_locator;
    CLibXmlAttributes m_attributes;
    std::string m_strQName;
    const xmlChar* m_pszLastUri = nullptr; // a name in the parser's dictionary
    std::string_view m_strLastUri;
    unsigned m_nDepth = 0;
    bool m_bFailed = false;
    bool m_bStopped = false;
    UNREPORTED m_unreported;
    std::exception_ptr m_pException;
};
