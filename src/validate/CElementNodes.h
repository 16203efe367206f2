#pragma once

#include <libxml/parser.h>

#include <string>
#include <vector>

// libxml2's DTD and RELAX NG validators check elements as nodes. Each
// element is built as a node, with its attributes, by libxml2's own tree
// builder while it is open, and freed once it has been checked, so the
// document never stands in memory as a whole.
class CElementNodes {
public:
    // The element's node, or null when it could not be built.
    xmlNodePtr Open(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                    const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces, int nAttributes,
                    int nDefaulted, const xmlChar** pAttributes);
    // The node of the element that ends, or null.
    xmlNodePtr Current(xmlParserCtxtPtr pCtxt) const;
    // Ends the current element; bFree: its node (and what it holds) goes,
    // otherwise it stays in its parent.
    void Close(xmlParserCtxtPtr pCtxt, bool bFree);

    // "prefix:name", as DTDs name elements.
    static const xmlChar* QName(const xmlChar* pszPrefix, const xmlChar* pszLocalName, std::string& strBuffer);

private:
    // Per open element: whether a node was built for it.
    std::vector<char> m_arrBuilt;
};
