#pragma once

#include "validate/CElementNodes.h"
#include "validate/CValidationHook.h"

#include <libxml/relaxng.h>

#include <cstddef>
#include <string>

// Validation against a compiled RELAX NG schema. libxml2 checks most
// elements as they stream by; an element whose pattern it cannot check
// that way is built whole and checked as a tree once it ends. Such a tree
// may take at most nTreeLimit bytes: past that the validation stops with a
// result that says so, and the parse goes on.
class CRngValidation : public CValidationHook {
public:
    static constexpr size_t MIN_TREE_LIMIT = size_t(256) << 20;
    // Half the memory the system has available now, at least MIN_TREE_LIMIT.
    static size_t DefaultTreeLimit();

    // The schema is used, not owned; nTreeLimit 0: the default.
    CRngValidation(IResultList& results, std::string strDocumentPath, xmlRelaxNGPtr pSchema, size_t nTreeLimit = 0);
    ~CRngValidation() override;

    void OnStartElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                        const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces, int nAttributes,
                        int nDefaulted, const xmlChar** pAttributes) override;
    void OnEndElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                      const xmlChar* pszUri) override;
    void OnCharacters(xmlParserCtxtPtr pCtxt, const xmlChar* pch, int nLength) override;

private:
    void CountTree(size_t nBytes);
    void PushText();

    xmlRelaxNGValidCtxtPtr m_pValid;
    size_t m_nTreeLimit;
    CElementNodes m_nodes;
    // The element being built whole, while one is.
    xmlNodePtr m_pTree = nullptr;
    size_t m_nTreeBytes = 0;
    bool m_bStopped = false;
    // The text since the last tag, handed over whole and zero-terminated,
    // as libxml2 checks it.
    std::string m_strText;
};
