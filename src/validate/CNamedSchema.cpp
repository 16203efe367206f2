// Finding the schema a document names before its root's content.

#include "validate/CNamedSchema.h"

#include "platform/CFilePath.h"
#include "validate/CLocalEntityLoader.h"
#include "xml/CTextBufferSource.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Learns which schema a document names by parsing no further than its root's start tag, and turns
// the answer into a SCHEMASPEC. ReadHead runs a push parser whose callbacks fill one DOCUMENTHEAD,
// and the root element's callback stops it. Find then decides: a schema location on the root wins
// over a DOCTYPE. XsdSpec passes each location through Resolve and yields either one file or a
// small wrapper schema that pulls in several.
constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";
constexpr size_t HEAD_CHUNK = 64 * 1024;

// What the head of the document says.
struct DOCUMENTHEAD {
    bool bRootSeen = false;
    bool bDoctype = false;
    std::string strSystemId;
    bool bDeclarations = false;
    std::string strSchemaLocation;
    std::string strNoNamespaceLocation;
};

DOCUMENTHEAD& HeadOf(void* pCtx)
{
    // ReadHead gives the parser no user data, so libxml2 passes the context itself to the
    // callbacks. _private must point at the head before the first chunk is parsed.
    return *static_cast<DOCUMENTHEAD*>(static_cast<xmlParserCtxtPtr>(pCtx)->_private);
}

void OnInternalSubset(void* pCtx, const xmlChar*, const xmlChar*, const xmlChar* pszSystemId)
{
    DOCUMENTHEAD& head = HeadOf(pCtx);
    head.bDoctype = true;
    // A DOCTYPE with only an internal subset has no system identifier; strSystemId then stays
    // empty, which Find relies on.
    if (pszSystemId)
        head.strSystemId = reinterpret_cast<const char*>(pszSystemId);
}

void OnElementDecl(void* pCtx, const xmlChar*, int, xmlElementContentPtr)
{
    // Element declarations tell a DOCTYPE one can validate against from one that, say, only
    // declares entities.
    HeadOf(pCtx).bDeclarations = true;
}

void OnRootElement(void* pCtx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int nAttributes,
                   int, const xmlChar** pAttributes)
{
    DOCUMENTHEAD& head = HeadOf(pCtx);
    head.bRootSeen = true;
    for (int i = 0; i < nAttributes; ++i) {
        // libxml2 passes five pointers per attribute: local name, prefix, namespace, value start
        // and value end. The third attribute (i = 2) thus begins at index 10. The value is not
        // zero-terminated, so its length must come from the last two pointers.
        const xmlChar** pAttr = pAttributes + 5 * i;
        // The namespace is compared, not the prefix, so a document may bind it to a prefix other
        // than xsi. An attribute without a prefix has a null namespace here.
        if (!pAttr[2] || xmlStrcmp(pAttr[2], reinterpret_cast<const xmlChar*>(XSI_NAMESPACE)) != 0)
            continue;
        const std::string strValue(reinterpret_cast<const char*>(pAttr[3]), pAttr[4] - pAttr[3]);
        if (xmlStrEqual(pAttr[0], reinterpret_cast<const xmlChar*>("schemaLocation")))
            head.strSchemaLocation = strValue;
        else if (xmlStrEqual(pAttr[0], reinterpret_cast<const xmlChar*>("noNamespaceSchemaLocation")))
            head.strNoNamespaceLocation = strValue;
    }
    // Without the stop, elements further on in the same chunk would reach this callback too and
    // could overwrite the root's locations.
    xmlStopParser(static_cast<xmlParserCtxtPtr>(pCtx));
}

void IgnoreError(void*, xmlErrorPtr) {}

// An entity declaration makes libxml2 keep a document of its own for it.
struct ParserFree {
    void operator()(xmlParserCtxtPtr pCtxt) const
    {
        // xmlFreeParserCtxt does not free myDoc, and the pointer is gone with the context, so the
        // document has to go first.
        if (pCtxt->myDoc)
            xmlFreeDoc(pCtxt->myDoc);
        xmlFreeParserCtxt(pCtxt);
    }
};

DOCUMENTHEAD ReadHead(const CTextBuffer& text)
{
    DOCUMENTHEAD head;
    xmlSAXHandler sax = {};
    // Without this mark libxml2 treats the handler as SAX1 and calls neither startElementNs nor
    // serror.
    sax.initialized = XML_SAX2_MAGIC;
    sax.internalSubset = OnInternalSubset;
    sax.elementDecl = OnElementDecl;
    sax.startElementNs = OnRootElement;
    sax.serror = IgnoreError;
    const std::unique_ptr<xmlParserCtxt, ParserFree> pCtxt(xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr));
    if (!pCtxt)
        return head;
    xmlCtxtUseOptions(pCtxt.get(), XML_PARSE_NONET);
    pCtxt->_private = &head;
    CTextBufferSource source(text);
    std::vector<char> vecChunk(HEAD_CHUNK);
    // A start tag split between chunks just takes another round. The end of the text, an error or
    // the stop at the root ends the loop, and what the head holds by then is still returned.
    while (!head.bRootSeen && !pCtxt->disableSAX) {
        const size_t nRead = source.Read(vecChunk.data(), vecChunk.size());
        if (nRead == 0 || xmlParseChunk(pCtxt.get(), vecChunk.data(), static_cast<int>(nRead), 0) != XML_ERR_OK)
            break;
    }
    return head;
}

std::vector<std::string> Words(const std::string& str)
{
    std::istringstream stream(str);
    std::vector<std::string> arrWords;
    for (std::string strWord; stream >> strWord;)
        arrWords.push_back(strWord);
    return arrWords;
}

std::string Escaped(const std::string& str)
{
    // The result goes between double quotes in the wrapper schema, so an apostrophe may stay as it
    // is.
    std::string strOut;
    for (char ch : str) {
        switch (ch) {
        case '&': strOut += "&amp;"; break;
        case '<': strOut += "&lt;"; break;
        case '"': strOut += "&quot;"; break;
        default: strOut += ch;
        }
    }
    return strOut;
}

// A schema for several namespaces imports each one's schema (and includes
// the one without a namespace).
SCHEMASPEC XsdSpec(const DOCUMENTHEAD& head, const std::string& strFolder)
{
    SCHEMASPEC schema;
    schema.nKind = SCHEMA_XSD;
    std::vector<std::pair<std::string, std::string>> arrPairs;
    const std::vector<std::string> arrWords = Words(head.strSchemaLocation);
    // The words alternate between namespace and location. A last word without a partner is
    // dropped: "urn:a a.xsd urn:b" gives one pair.
    for (size_t i = 0; i + 1 < arrWords.size(); i += 2)
        arrPairs.emplace_back(arrWords[i], CNamedSchema::Resolve(arrWords[i + 1], strFolder));
    const std::string strNoNamespace =
        head.strNoNamespaceLocation.empty() ? std::string() : CNamedSchema::Resolve(head.strNoNamespaceLocation, strFolder);
    // With exactly one schema in all, its file is used directly. Two pairs, or one pair plus a
    // schema without a namespace, make 2 and need the wrapper.
    if (arrPairs.size() + (strNoNamespace.empty() ? 0 : 1) == 1) {
        schema.strLocation = strNoNamespace.empty() ? arrPairs.front().second : strNoNamespace;
        schema.strLabel = CFilePath::FileName(schema.strLocation);
        return schema;
    }
    // The wrapper has no targetNamespace, which is what lets it include a schema without one;
    // schemas that have a namespace must be imported.
    std::string strImports = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n";
    if (!strNoNamespace.empty())
        strImports += "<xs:include schemaLocation=\"" + Escaped(strNoNamespace) + "\"/>\n";
    for (const auto& [strNamespace, strLocation] : arrPairs) {
        strImports += "<xs:import namespace=\"" + Escaped(strNamespace) + "\" schemaLocation=\"" + Escaped(strLocation)
            + "\"/>\n";
        schema.strLabel += (schema.strLabel.empty() ? "" : ", ") + CFilePath::FileName(strLocation);
    }
    schema.strImports = strImports + "</xs:schema>\n";
    return schema;
}

bool IsRelative(const std::string& strLocation)
{
    return !strLocation.empty() && strLocation[0] != '/' && CLocalEntityLoader::LocalPath(strLocation.c_str()) == strLocation;
}

} // namespace

SCHEMASPEC CNamedSchema::Find(const CTextBuffer& text, const std::string& strFolder)
{
    const DOCUMENTHEAD head = ReadHead(text);
    if (!head.strSchemaLocation.empty() || !head.strNoNamespaceLocation.empty())
        return XsdSpec(head, strFolder);
    SCHEMASPEC schema;
    // A bare DOCTYPE that only gives the root's name offers nothing to check against, so the kind
    // stays SCHEMA_NONE. strLocation is left empty for a DTD, which marks it as the document's
    // own.
    if (head.bDoctype && (!head.strSystemId.empty() || head.bDeclarations)) {
        schema.nKind = SCHEMA_DTD;
        schema.strLabel = head.strSystemId.empty() ? "the internal DTD" : CFilePath::FileName(head.strSystemId);
    }
    return schema;
}

// Against the document's folder first; a name found in no folder may be
// one the catalogs know.
std::string CNamedSchema::Resolve(const std::string& strLocation, const std::string& strFolder)
{
    if (IsRelative(strLocation) && !strFolder.empty()) {
        const std::string strInFolder = strFolder + "/" + strLocation;
        // Existence is enough here: a file that is present but unreadable still wins over the
        // catalogs.
        if (access(strInFolder.c_str(), F_OK) == 0)
            return strInFolder;
    }
    const std::string strCataloged = CLocalEntityLoader::FromCatalogs(nullptr, strLocation.c_str());
    if (!strCataloged.empty())
        return strCataloged;
    // Nothing was found, yet "s/a.xsd" in folder "/d" still becomes "/d/s/a.xsd", so a later load
    // does not look in the process's working directory instead.
    if (IsRelative(strLocation) && !strFolder.empty())
        return strFolder + "/" + strLocation;
    return strLocation;
}
