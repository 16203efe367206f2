// Keeping libxml2's XPath errors for the message instead of printing them.

#include "xpath/CXPathErrorCapture.h"

#include <libxml/globals.h>
#include <libxml/xpath.h>

#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* WHITE_SPACE = " \t\n\r";

std::string Trimmed(std::string str)
{
    // For a string of white space alone, find_last_not_of() gives npos, and npos + 1 wraps to 0,
    // so the whole string is erased.
    str.erase(str.find_last_not_of(WHITE_SPACE) + 1);
    str.erase(0, str.find_first_not_of(WHITE_SPACE));
    return str;
}

// libxml2 says "xmlXPathCompOpEval: function NAME not found".
std::string UnknownFunction(const std::string& strDetail)
{
    const std::string strBefore = "function ";
    // From "function foo not found" this takes "foo". The test on nEnd keeps the unsigned length
    // below from wrapping when the words come in another order or no name stands between them.
    const size_t nStart = strDetail.find(strBefore);
    const size_t nEnd = strDetail.find(" not found");
    if (nStart == std::string::npos || nEnd == std::string::npos || nEnd <= nStart + strBefore.size())
        return {};
    return strDetail.substr(nStart + strBefore.size(), nEnd - nStart - strBefore.size());
}

} // namespace

CXPathErrorCapture::CXPathErrorCapture()
    : m_scope(this, OnError), m_pfnPreviousGeneric(xmlGenericError), m_pPreviousGenericContext(xmlGenericErrorContext)
{
    // The previous handler and its context were saved in the initialiser list, before this call
    // overwrites both. The destructor puts them back, so captures may nest as long as the last one
    // made goes first.
    xmlSetGenericErrorFunc(this, OnGenericError);
}

CXPathErrorCapture::~CXPathErrorCapture()
{
    xmlSetGenericErrorFunc(m_pPreviousGenericContext, m_pfnPreviousGeneric);
}

void CXPathErrorCapture::OnError(void* pCapture, xmlErrorPtr pError)
{
    auto* pThis = static_cast<CXPathErrorCapture*>(pCapture);
    // One fault can set off further errors, and the first is the one kept. m_nCode doubles as the
    // mark that an error has been seen.
    if (pThis->m_nCode != 0 || pError->level == XML_ERR_NONE)
        return;
    pThis->m_nCode = pError->code;
    pThis->m_strMessage = Trimmed(pError->message ? pError->message : "");
    // The offset is known while the query is compiled, not once it runs.
    if (pError->str1 && pError->str1[0])
        pThis->m_nOffset = pError->int1;
}

void CXPathErrorCapture::OnGenericError(void* pCapture, const char* pszFormat, ...)
{
    auto* pThis = static_cast<CXPathErrorCapture*>(pCapture);
    if (!pThis->m_strDetail.empty())
        return;
    char szText[512];
    va_list args;
    va_start(args, pszFormat);
    // Text longer than the buffer is cut at 511 bytes and still ends in a zero byte.
    std::vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    pThis->m_strDetail = Trimmed(szText);
}

XPATHOUTCOME CXPathErrorCapture::Outcome() const
{
    std::string strMessage = m_strMessage.empty() ? "The query cannot be evaluated" : m_strMessage;
    // The structured message does not name the function, so the name comes from the free-form text
    // and is added as ": foo()". Without that text the message stands as it is.
    if (m_nCode == XML_XPATH_UNKNOWN_FUNC_ERROR) {
        const std::string strName = UnknownFunction(m_strDetail);
        if (!strName.empty())
            strMessage += ": " + strName + "()";
    }
    // Offsets count from 0 and the message from 1: offset 4 reads "character 5", while the outcome
    // keeps 4. An offset of -1 means that none is known.
    if (m_nOffset >= 0)
        return XPathError("XPath error at character " + std::to_string(m_nOffset + 1) + " of the query: " + strMessage,
                          m_nOffset);
    return XPathError("XPath error: " + strMessage);
}
