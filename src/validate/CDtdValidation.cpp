// Validation against a DTD during the parse.

#include "validate/CDtdValidation.h"

#include <libxml/valid.h>

CDtdValidation::CDtdValidation(IResultList& results, std::string strDocumentPath, xmlDtdPtr pDtd)
    : CValidationHook(results, std::move(strDocumentPath)), m_pDtd(pDtd)
{
}

CDtdValidation::~CDtdValidation()
{
    if (m_pDtd)
        xmlFreeDtd(m_pDtd);
}

// Validating loads the external subset. In libxml2's streaming mode an ID
// keeps its name, not the attribute that declared it, which is freed with
// its element long before the references to it are checked at the end.
void CDtdValidation::OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator& locator)
{
    CValidationHook::OnParserCreated(pCtxt, locator);
    xmlCtxtUseOptions(pCtxt, XML_PARSE_NONET | XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID);
    pCtxt->parseMode = XML_PARSE_READER;
    m_pParser = pCtxt;
}

void CDtdValidation::OnStartElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                                    const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces,
                                    int nAttributes, int nDefaulted, const xmlChar** pAttributes)
{
    const xmlChar* pszQName = CElementNodes::QName(pszPrefix, pszLocalName, m_strQName);
    if (m_pDtd && m_pParser->myDoc)
        UseChosenDtd(m_pParser->myDoc, pszQName);
    const xmlNodePtr pNode = m_nodes.Open(pCtxt, pszLocalName, pszPrefix, pszUri, nNamespaces, pNamespaces,
                                          nAttributes, nDefaulted, pAttributes);
    if (pNode)
        xmlValidatePushElement(&m_pParser->vctxt, m_pParser->myDoc, pNode, pszQName);
}

// The content was checked as it came: while an element is still open to
// the streaming check, the node's check looks at its attributes only. An
// element without a declaration has been reported already.
void CDtdValidation::OnEndElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                                  const xmlChar*)
{
    const xmlNodePtr pNode = m_nodes.Current(pCtxt);
    if (pNode) {
        xmlDocPtr pDoc = m_pParser->myDoc;
        if (IsDeclared(pDoc, pszLocalName, pszPrefix))
            xmlValidateOneElement(&m_pParser->vctxt, pDoc, pNode);
        xmlValidatePopElement(&m_pParser->vctxt, pDoc, pNode, CElementNodes::QName(pszPrefix, pszLocalName, m_strQName));
    }
    m_nodes.Close(pCtxt, true);
}

void CDtdValidation::OnCharacters(xmlParserCtxtPtr pCtxt, const xmlChar* pch, int nLength)
{
    if (m_nodes.Current(pCtxt))
        xmlValidatePushCData(&m_pParser->vctxt, pch, nLength);
}

// References to IDs can only be checked once every ID has been seen. The
// streaming check's states are the validator's to free (the parser frees
// only its own), also those of elements a stopped parse left open.
void CDtdValidation::OnParserFinished(xmlParserCtxtPtr pCtxt, bool bEnded)
{
    if (bEnded && pCtxt->myDoc)
        xmlValidateDocumentFinal(&pCtxt->vctxt, pCtxt->myDoc);
    xmlValidCtxt& valid = pCtxt->vctxt;
    while (valid.vstateNr > 0)
        xmlValidatePopElement(&valid, nullptr, nullptr, nullptr);
    xmlFree(valid.vstateTab);
    valid.vstateTab = nullptr;
    valid.vstateMax = 0;
}

// The chosen DTD replaces any external subset the document loaded; a
// document without a DOCTYPE gets one naming its root, so that the root
// is taken as it is.
void CDtdValidation::UseChosenDtd(xmlDocPtr pDoc, const xmlChar* pszRootName)
{
    if (!pDoc->intSubset && !xmlCreateIntSubset(pDoc, pszRootName, nullptr, nullptr))
        return;
    if (pDoc->extSubset && pDoc->extSubset != pDoc->intSubset)
        xmlFreeDtd(pDoc->extSubset);
    pDoc->extSubset = m_pDtd;
    m_pDtd = nullptr;
}

bool CDtdValidation::IsDeclared(xmlDocPtr pDoc, const xmlChar* pszLocalName, const xmlChar* pszPrefix)
{
    for (xmlDtdPtr pDtd : {pDoc->intSubset, pDoc->extSubset}) {
        if (pDtd && xmlGetDtdQElementDesc(pDtd, pszLocalName, pszPrefix))
            return true;
    }
    return false;
}
