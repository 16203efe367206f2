// Each element built as a node while it is open, for the validators that check
// nodes.

#include "validate/CElementNodes.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

// Builds a libxml2 node for each element as it starts and takes it off the parser's node stack as
// it ends. m_arrBuilt holds one flag per open element, pushed even when the build failed, so each
// Open needs its Close. For a failed build Close drops only the flag, since the context's node is
// then still the parent's.
xmlNodePtr CElementNodes::Open(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                               const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces, int nAttributes,
                               int nDefaulted, const xmlChar** pAttributes)
{
    const xmlNodePtr pParent = pCtxt->node;
    xmlSAX2StartElementNs(pCtxt, pszLocalName, pszPrefix, pszUri, nNamespaces, pNamespaces, nAttributes, nDefaulted,
                          pAttributes);
    const bool bBuilt = pCtxt->node != pParent && pCtxt->node != nullptr;
    m_arrBuilt.push_back(bBuilt);
    return bBuilt ? pCtxt->node : nullptr;
}

xmlNodePtr CElementNodes::Current(xmlParserCtxtPtr pCtxt) const
{
    return !m_arrBuilt.empty() && m_arrBuilt.back() ? pCtxt->node : nullptr;
}

void CElementNodes::Close(xmlParserCtxtPtr pCtxt, bool bFree)
{
    if (m_arrBuilt.empty())
        return;
    const bool bBuilt = m_arrBuilt.back() != 0;
    m_arrBuilt.pop_back();
    if (!bBuilt)
        return;
    const xmlNodePtr pNode = nodePop(pCtxt);
    if (pNode && bFree) {
        // xmlFreeNode does not detach the node, so without this the parent would keep a pointer to
        // freed memory.
        xmlUnlinkNode(pNode);
        xmlFreeNode(pNode);
    }
}

const xmlChar* CElementNodes::QName(const xmlChar* pszPrefix, const xmlChar* pszLocalName, std::string& strBuffer)
{
    // The result points either to pszLocalName or into strBuffer, so it holds only until that
    // buffer is next changed.
    if (!pszPrefix)
        return pszLocalName;
    strBuffer.assign(reinterpret_cast<const char*>(pszPrefix));
    strBuffer.append(1, ':').append(reinterpret_cast<const char*>(pszLocalName));
    return reinterpret_cast<const xmlChar*>(strBuffer.c_str());
}
