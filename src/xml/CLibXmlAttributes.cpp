// libxml2's attribute array of a start tag as local names and values.

#include "xml/CLibXmlAttributes.h"

#include <libxml/parserInternals.h>

#include <cstring>
#include <memory>

namespace {

std::string_view View(const xmlChar* pBegin, const xmlChar* pEnd)
{
    return {reinterpret_cast<const char*>(pBegin), static_cast<size_t>(pEnd - pBegin)};
}

} // namespace

void CLibXmlAttributes::Assign(xmlParserCtxtPtr pCtxt, const xmlChar** pAttributes, int nCount)
{
    m_vecAttributes.resize(nCount);
    m_nDecodedUsed = 0;
    for (int i = 0; i < nCount; ++i) {
        // The value has no terminator: attribute 2 starts at entry 10, and its text runs from
        // entry 13 up to, but not including, entry 14.
        const xmlChar** pAttr = pAttributes + 5 * i;
        m_vecAttributes[i] = {reinterpret_cast<const char*>(pAttr[0]), Decode(pCtxt, pAttr[3], pAttr[4])};
    }
}

// Without entity substitution libxml2 leaves "&#38;" and references to
// declared entities in the value; they are replaced here, within the
// parser's own expansion limits.
std::string_view CLibXmlAttributes::Decode(xmlParserCtxtPtr pCtxt, const xmlChar* pValue, const xmlChar* pEnd)
{
    const std::string_view strRaw = View(pValue, pEnd);
    if (strRaw.find('&') == std::string_view::npos)
        return strRaw;
    std::unique_ptr<xmlChar, void (*)(void*)> pDecoded(
        xmlStringLenDecodeEntities(pCtxt, pValue, static_cast<int>(pEnd - pValue), XML_SUBSTITUTE_REF, 0, 0, 0),
        xmlFree);
    if (!pDecoded)
        return strRaw;
    // Strings left from earlier tags are overwritten, so the deque grows only when one tag has
    // more decoded values than any before.
    if (m_nDecodedUsed == m_vecDecoded.size())
        m_vecDecoded.emplace_back();
    std::string& strValue = m_vecDecoded[m_nDecodedUsed++];
    strValue.assign(reinterpret_cast<const char*>(pDecoded.get()));
    return strValue;
}
