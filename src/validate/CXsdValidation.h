#pragma once

#include "validate/CValidationHook.h"

#include <libxml/xmlschemas.h>

// Validation against a compiled XML Schema: libxml2's schema validator is
// plugged into the parse's own SAX callbacks, so the document streams
// through it once and no tree is built.
class CXsdValidation : public CValidationHook {
public:
    // The schema is used, not owned.
    CXsdValidation(IResultList& results, std::string strDocumentPath, xmlSchemaPtr pSchema);
    ~CXsdValidation() override;

    void OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator& locator) override;
    void OnParserFinished(xmlParserCtxtPtr pCtxt, bool bEnded) override;

private:
    xmlSchemaValidCtxtPtr m_pValid;
    xmlSchemaSAXPlugPtr m_pPlug = nullptr;
};
