#pragma once

#include "xml/CStructuredErrorScope.h"
#include "xpath/XPathOutcome.h"

#include <string>

// While one lives, libxml2's XPath errors are kept here instead of being
// printed: the first one, with its position in the query, and the first
// line of the free-form text libxml2 adds (it names an unknown function).
class CXPathErrorCapture {
public:
    CXPathErrorCapture();
    ~CXPathErrorCapture();
    CXPathErrorCapture(const CXPathErrorCapture&) = delete;
    CXPathErrorCapture& operator=(const CXPathErrorCapture&) = delete;

    bool HasError() const { return m_nCode != 0; }
    // The user's line for the error, as a fault of the query.
    XPATHOUTCOME Outcome() const;

private:
    static void OnError(void* pCapture, xmlErrorPtr pError);
    static void OnGenericError(void* pCapture, const char* pszFormat, ...);

    CStructuredErrorScope m_scope;
    xmlGenericErrorFunc m_pfnPreviousGeneric;
    void* m_pPreviousGenericContext;
    int m_nCode = 0;
    std::string m_strMessage;
    int m_nOffset = -1;
    std::string m_strDetail;
};
