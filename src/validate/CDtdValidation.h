#pragma once

#include "validate/CElementNodes.h"
#include "validate/CValidationHook.h"

#include <libxml/tree.h>

// Validation against a DTD on the parse: the document's own (its internal
// and external subsets), or one chosen by the user, which then stands in
// for the document's external subset. The content of each element is
// checked as it streams by, its attributes on its node.
class CDtdValidation : public CValidationHook {
public:
    // pDtd: the chosen DTD, taken over; null: the document's own.
    CDtdValidation(IResultList& results, std::string strDocumentPath, xmlDtdPtr pDtd = nullptr);
    ~CDtdValidation() override;

    void OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator& locator) override;
    void OnStartElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                        const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces, int nAttributes,
                        int nDefaulted, const xmlChar** pAttributes) override;
    void OnEndElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                      const xmlChar* pszUri) override;
    void OnCharacters(xmlParserCtxtPtr pCtxt, const xmlChar* pch, int nLength) override;
    void OnParserFinished(xmlParserCtxtPtr pCtxt, bool bEnded) override;

private:
    void UseChosenDtd(xmlDocPtr pDoc, const xmlChar* pszRootName);
    static bool IsDeclared(xmlDocPtr pDoc, const xmlChar* pszLocalName, const xmlChar* pszPrefix);

    xmlDtdPtr m_pDtd;
    // The document's parser: its validation state follows the content
    // also through the replacement text of entities, which libxml2 parses
    // with parsers of its own.
    xmlParserCtxtPtr m_pParser = nullptr;
    CElementNodes m_nodes;
    std::string m_strQName;
};
