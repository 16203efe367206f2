// Validation against a RELAX NG schema during the parse.

#include "validate/CRngValidation.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <string>

size_t CRngValidation::DefaultTreeLimit()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string strName;
    size_t nKiB = 0;
    while (meminfo >> strName >> nKiB) {
        if (strName == "MemAvailable:")
            return std::max(MIN_TREE_LIMIT, nKiB * 1024 / 2);
        meminfo.ignore(64, '\n');
    }
    return MIN_TREE_LIMIT;
}

namespace {

bool IsBlank(const xmlChar* pch, int nLength)
{
    for (int i = 0; i < nLength; ++i) {
        if (!IS_BLANK_CH(pch[i]))
            return false;
    }
    return true;
}

} // namespace

CRngValidation::CRngValidation(IResultList& results, std::string strDocumentPath, xmlRelaxNGPtr pSchema,
                               size_t nTreeLimit)
    : CValidationHook(results, std::move(strDocumentPath)), m_pValid(xmlRelaxNGNewValidCtxt(pSchema)),
      m_nTreeLimit(nTreeLimit ? nTreeLimit : DefaultTreeLimit())
{
    if (!m_pValid)
        throw std::bad_alloc();
    xmlRelaxNGSetValidStructuredErrors(m_pValid, OnValidatorError, static_cast<CValidationHook*>(this));
}

CRngValidation::~CRngValidation()
{
    xmlRelaxNGFreeValidCtxt(m_pValid);
}

void CRngValidation::OnStartElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                                    const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces,
                                    int nAttributes, int nDefaulted, const xmlChar** pAttributes)
{
    PushText();
    const xmlNodePtr pNode = m_nodes.Open(pCtxt, pszLocalName, pszPrefix, pszUri, nNamespaces, pNamespaces,
                                          nAttributes, nDefaulted, pAttributes);
    if (!pNode || m_bStopped)
        return;
    if (m_pTree) {
        // A node, and per attribute a node for it and one for its value.
        size_t nBytes = sizeof(xmlNode) + static_cast<size_t>(xmlStrlen(pszLocalName));
        for (int i = 0; i < nAttributes; ++i)
            nBytes += sizeof(xmlAttr) + sizeof(xmlNode) + static_cast<size_t>(pAttributes[5 * i + 4] - pAttributes[5 * i + 3]);
        CountTree(nBytes);
        return;
    }
    // 0: this element needs its whole content as a tree.
    if (xmlRelaxNGValidatePushElement(m_pValid, pCtxt->myDoc, pNode) == 0) {
        m_pTree = pNode;
        m_nTreeBytes = 0;
    }
}

void CRngValidation::OnEndElement(xmlParserCtxtPtr pCtxt, const xmlChar*, const xmlChar*, const xmlChar*)
{
    PushText();
    const xmlNodePtr pNode = m_nodes.Current(pCtxt);
    bool bKeep = false;
    if (pNode && !m_bStopped) {
        if (pNode == m_pTree) {
            xmlRelaxNGValidateFullElement(m_pValid, pCtxt->myDoc, pNode);
            m_pTree = nullptr;
        } else if (m_pTree) {
            bKeep = true; // part of the tree being built
        } else {
            xmlRelaxNGValidatePopElement(m_pValid, pCtxt->myDoc, pNode);
        }
    }
    m_nodes.Close(pCtxt, !bKeep);
}

void CRngValidation::OnCharacters(xmlParserCtxtPtr pCtxt, const xmlChar* pch, int nLength)
{
    if (m_bStopped || !m_nodes.Current(pCtxt))
        return;
    if (!m_pTree) {
        // Streaming, libxml2 only asks whether a text is more than white
        // space; white space alone need not be handed over.
        if (IsBlank(pch, nLength))
            return;
        m_strText.append(reinterpret_cast<const char*>(pch), static_cast<size_t>(nLength));
        return;
    }
    xmlSAX2Characters(pCtxt, pch, nLength);
    CountTree(sizeof(xmlNode) + static_cast<size_t>(nLength));
}

void CRngValidation::PushText()
{
    if (m_strText.empty())
        return;
    if (!m_bStopped && !m_pTree)
        xmlRelaxNGValidatePushCData(m_pValid, reinterpret_cast<const xmlChar*>(m_strText.c_str()),
                                    static_cast<int>(m_strText.size()));
    m_strText.clear();
}

// The tree built so far stays until its element ends; nothing is added
// to it any more, and every node goes as soon as its element ends.
void CRngValidation::CountTree(size_t nBytes)
{
    m_nTreeBytes += nBytes;
    if (m_nTreeBytes <= m_nTreeLimit)
        return;
    m_bStopped = true;
    const std::string strName = m_pTree->name ? reinterpret_cast<const char*>(m_pTree->name) : "";
    AddProblem(false, "RELAX NG validation stopped here: the pattern of element '" + strName + "' (line "
                          + std::to_string(xmlGetLineNo(m_pTree)) + ") needs the whole element in memory, more than "
                          + std::to_string(m_nTreeLimit >> 20) + " MiB of it.");
    m_pTree = nullptr;
}
