#pragma once

#include "xpath/CBufferPushParser.h"
#include "xpath/CNamespaceBindings.h"
#include "xpath/XPathOutcome.h"
#include "xpath/XPathRow.h"

#include <libxml/pattern.h>

#include <string>
#include <string_view>

class CTextBuffer;
class CXPathResults;

// The part of XPath that streams, by libxml2's patterns, over one pass of
// the parser with constant memory: paths from the root of child and
// descendant steps with names, * and attributes, joined by |.
class CStreamQuery {
public:
    using Step = CBufferPushParser::Step;

    // Names the part of the language that streams, for a query outside it.
    static const char* const SUBSET;

    // Whether a query (of sound syntax) lies within the streaming part.
    static bool IsStreamable(std::string_view strQuery);

    // nTextBytes: the text's length, or about, for the progress shown.
    CStreamQuery(const CTextBuffer& text, size_t nTextBytes);
    ~CStreamQuery();
    CStreamQuery(const CStreamQuery&) = delete;
    CStreamQuery& operator=(const CStreamQuery&) = delete;

    XPATHOUTCOME Run(std::string_view strQuery, CXPathResults& results, const Step& step);

private:
    static void OnStartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                               const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces,
                               int nAttributes, int nDefaulted, const xmlChar** pAttributes);
    static void OnEndElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                             const xmlChar* pszUri);

    bool StartStream(void* pCtx, int nNamespaces, const xmlChar** pNamespaces);
    void StartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszUri, int nAttributes,
                      const xmlChar** pAttributes);
    void Fail(void* pCtx, XPATHOUTCOME outcome);

    const CTextBuffer& m_text;
    const size_t m_nTextBytes;
    CBufferPushParser m_parser;
    std::string m_strPattern;
    bool m_bWantsAttributes = false;
    CXPathResults* m_pResults = nullptr;
    xmlPatternPtr m_pPattern = nullptr;
    xmlStreamCtxtPtr m_pStream = nullptr;
    bool m_bStarted = false;
    bool m_bFailed = false;
    XPATHOUTCOME m_failure;
    HTREEITEM m_hNextItem = 1;
};
