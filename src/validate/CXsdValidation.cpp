// Validation against an XML Schema during the parse.

#include "validate/CXsdValidation.h"

#include <new>

CXsdValidation::CXsdValidation(IResultList& results, std::string strDocumentPath, xmlSchemaPtr pSchema)
    : CValidationHook(results, std::move(strDocumentPath)), m_pValid(xmlSchemaNewValidCtxt(pSchema))
{
    if (!m_pValid)
        throw std::bad_alloc();
    xmlSchemaSetValidStructuredErrors(m_pValid, OnValidatorError, static_cast<CValidationHook*>(this));
}

CXsdValidation::~CXsdValidation()
{
    if (m_pPlug)
        xmlSchemaSAXUnplug(m_pPlug);
    xmlSchemaFreeValidCtxt(m_pValid);
}

// The plug takes the parser's callbacks and its user data and calls both
// the reader's and the validator's.
void CXsdValidation::OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator& locator)
{
    CValidationHook::OnParserCreated(pCtxt, locator);
    m_pPlug = xmlSchemaSAXPlug(m_pValid, &pCtxt->sax, &pCtxt->userData);
    if (!m_pPlug)
        AddResult(0, 0, false, "The schema validator could not be started.");
}

// Unplugging gives the parser its callbacks back before it is freed, and
// ends the validation (identity constraints are checked there).
void CXsdValidation::OnParserFinished(xmlParserCtxtPtr, bool)
{
    if (m_pPlug)
        xmlSchemaSAXUnplug(m_pPlug);
    m_pPlug = nullptr;
}
