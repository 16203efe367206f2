#pragma once

#include "xpath/CBufferPushParser.h"
#include "xpath/XPathOutcome.h"
#include "xpath/XPathRow.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <functional>
#include <string_view>

class CTextBuffer;
class CXPathResults;

// The whole of XPath 1.0, by libxml2, over a document tree that libxml2
// builds from the text. Each element remembers where its tag starts and
// its item in the element tree, so a result needs no search.
class CTreeQuery {
public:
    using Step = CBufferPushParser::Step;

    // nTextBytes: the text's length, or about, for the progress shown.
    CTreeQuery(const CTextBuffer& text, size_t nTextBytes);
    ~CTreeQuery();
    CTreeQuery(const CTreeQuery&) = delete;
    CTreeQuery& operator=(const CTreeQuery&) = delete;

    // Builds the tree and runs the query on it; the tree goes when this does.
    XPATHOUTCOME Run(std::string_view strQuery, CXPathResults& results, const Step& step);

private:
    static void OnStartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                               const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces,
                               int nAttributes, int nDefaulted, const xmlChar** pAttributes);
    static void OnCharacters(void* pCtx, const xmlChar* pch, int nLength);
    static void OnCData(void* pCtx, const xmlChar* pch, int nLength);
    static void OnComment(void* pCtx, const xmlChar* pszValue);
    static void OnProcessingInstruction(void* pCtx, const xmlChar* pszTarget, const xmlChar* pszData);
    static void OnReference(void* pCtx, const xmlChar* pszName);

    bool Build(const Step& step, XPATHOUTCOME& outcome);
    XPATHOUTCOME Evaluate(std::string_view strQuery, CXPathResults& results, const Step& step);
    XPATHOUTCOME ListNodes(const xmlNodeSet* pNodes, CXPathResults& results, const Step& step);
    XPATHROW RowOf(xmlNodePtr pNode) const;
    XPATHROW ElementRow(xmlNodePtr pElement) const;
    XPATHROW AttributeRow(xmlAttrPtr pAttribute) const;
    XPATHROW OtherRow(xmlNodePtr pNode, XPathNodeKind kind) const;
    HTREEITEM ItemOf(const xmlNode* pElement) const;

    const CTextBuffer& m_text;
    const size_t m_nTextBytes;
    CBufferPushParser m_parser;
    xmlDocPtr m_pDoc = nullptr;
    HTREEITEM m_hNextItem = 1;
    // An entity reference makes the parse report its elements once where
    // the element tree has them at every reference: the items are then
    // found by line.
    bool m_bItemsUncertain = false;
};
