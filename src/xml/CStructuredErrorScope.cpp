// Catching libxml2's errors that have no parser context.

#include "xml/CStructuredErrorScope.h"

#include <libxml/globals.h>

// The initializers save the current handler and context before the body replaces them, so nested
// scopes must end in reverse order.
CStructuredErrorScope::CStructuredErrorScope(void* pContext, xmlStructuredErrorFunc pfnHandler)
    : m_pfnPrevious(xmlStructuredError), m_pPreviousContext(xmlStructuredErrorContext)
{
    xmlSetStructuredErrorFunc(pContext, pfnHandler);
}

CStructuredErrorScope::~CStructuredErrorScope()
{
    xmlSetStructuredErrorFunc(m_pPreviousContext, m_pfnPrevious);
}
