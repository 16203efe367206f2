#pragma once

#include "xml/ISAXAttributes.h"

#include <libxml/parser.h>

#include <string>
#include <deque>
#include <vector>

// The attribute array that libxml2 hands to a start-tag callback, seen as
// local names and fully decoded values.
class CLibXmlAttributes : public ISAXAttributes {
public:
    // pAttributes holds nCount groups of five: local name, prefix, URI,
    // value start, value end.
    void Assign(xmlParserCtxtPtr pCtxt, const xmlChar** pAttributes, int nCount);

    int getLength() const override { return static_cast<int>(m_vecAttributes.size()); }
    std::string_view getLocalName(int nIndex) const override { return m_vecAttributes[nIndex].strLocalName; }
    std::string_view getValue(int nIndex) const override { return m_vecAttributes[nIndex].strValue; }

private:
    struct ATTRIBUTE {
        std::string_view strLocalName;
        std::string_view strValue;
    };
    std::string_view Decode(xmlParserCtxtPtr pCtxt, const xmlChar* pValue, const xmlChar* pEnd);

    std::vector<ATTRIBUTE> m_vecAttributes;
    std::deque<std::string> m_vecDecoded; // values that needed entity replacement; a deque keeps them in place
    size_t m_nDecodedUsed = 0;
};
