#pragma once

#include <libxml/xmlerror.h>

// Sends libxml2's errors that have no parser context to one function for
// as long as it lives.
class CStructuredErrorScope {
public:
    CStructuredErrorScope(void* pContext, xmlStructuredErrorFunc pfnHandler);
    ~CStructuredErrorScope();
    CStructuredErrorScope(const CStructuredErrorScope&) = delete;
    CStructuredErrorScope& operator=(const CStructuredErrorScope&) = delete;

private:
    xmlStructuredErrorFunc m_pfnPrevious;
    void* m_pPreviousContext;
};
