// The streaming part of XPath, by libxml2's patterns in one pass of the parser.

#include "xpath/CStreamQuery.h"

#include "textbuffer/CTextBuffer.h"
#include "xpath/AttributePosition.h"
#include "xpath/CXPathResults.h"

#include <libxml/SAX2.h>

#include <memory>
#include <vector>

namespace {

// The query as a pattern: XPath allows white space between its tokens,
// libxml2's patterns do not everywhere.
std::string WithoutSpace(std::string_view strQuery)
{
    // "//a | //b" becomes "//a|//b". IsStreamable refuses quotes, so a query it accepts has no
    // literal that this could change.
    std::string str;
    for (const char ch : strQuery) {
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
            str += ch;
    }
    return str;
}

// libxml2's list of namespace name and prefix pairs, ended by two nulls.
class CPatternNamespaces {
public:
    // The namespace name goes first, as libxml2 expects, the reverse of the order in
    // CNamespaceBindings.
    void Add(const std::string& strUri, const std::string& strPrefix)
    {
        m_vecStrings.push_back(strUri);
        m_vecStrings.push_back(strPrefix);
    }
    // The pointers lead into m_vecStrings, so the list holds only until the next Add or the end of
    // this object. It is built afresh on each call because a growing vector moves its strings.
    const xmlChar** List()
    {
        m_vecList.clear();
        for (const std::string& str : m_vecStrings)
            m_vecList.push_back(reinterpret_cast<const xmlChar*>(str.c_str()));
        m_vecList.push_back(nullptr);
        m_vecList.push_back(nullptr);
        return m_vecList.data();
    }

private:
    std::vector<std::string> m_vecStrings;
    std::vector<const xmlChar*> m_vecList;
};

// The caller frees the pattern; null when libxml2 cannot compile it.
xmlPatternPtr CompilePattern(const std::string& strPattern, CPatternNamespaces& namespaces)
{
    return xmlPatterncompile(reinterpret_cast<const xmlChar*>(strPattern.c_str()), nullptr, XML_PATTERN_XPATH,
                             namespaces.List());
}

const char* Text(const xmlChar* psz)
{
    return reinterpret_cast<const char*>(psz);
}

} // namespace

const char* const CStreamQuery::SUBSET =
    "paths from the root (/ or //) of element names, * and @attributes, joined by |, without predicates, "
    "functions or other axes";

bool CStreamQuery::IsStreamable(std::string_view strQuery)
{
    const std::string strPattern = WithoutSpace(strQuery);
    // These characters belong to predicates, functions, literals and variables, and ".." climbs to
    // a parent; none of them is in SUBSET.
    if (strPattern.empty() || strPattern.find_first_of("[]()'\"$") != std::string::npos ||
        strPattern.find("..") != std::string::npos)
        return false;
    // Checks that each alternative is non-empty and starts at the root. For "/a|/b" the bars are
    // taken at 2 and 5, and nStart ends at 6. The <= lets a trailing bar through to one more
    // round: in "/a|" nStart and nBar are both 3, so the empty alternative is refused before
    // strPattern is indexed.
    for (size_t nStart = 0; nStart <= strPattern.size();) {
        const size_t nBar = std::min(strPattern.find('|', nStart), strPattern.size());
        if (nBar == nStart || strPattern[nStart] != '/')
            return false;
        nStart = nBar + 1;
    }
    // Any namespace serves to see whether the steps stream.
    CPatternNamespaces namespaces;
    // Whether the prefixes are really declared is known only at the document element, where
    // StartStream checks them.
    for (const std::string_view strPrefix : CNamespaceBindings::QueryPrefixes(strPattern))
        namespaces.Add("urn:quillet:any", std::string(strPrefix));
    const xmlPatternPtr pPattern = CompilePattern(strPattern, namespaces);
    if (!pPattern)
        return false;
    // libxml2 answers 0 for no and -1 for an error; both count as not streamable.
    const bool bStreams = xmlPatternStreamable(pPattern) == 1;
    xmlFreePattern(pPattern);
    return bStreams;
}

CStreamQuery::CStreamQuery(const CTextBuffer& text, size_t nTextBytes)
    : m_text(text), m_nTextBytes(nTextBytes), m_parser(text, this)
{
}

CStreamQuery::~CStreamQuery()
{
    // The stream context points into the pattern, so it is freed first.
    if (m_pStream)
        xmlFreeStreamCtxt(m_pStream);
    if (m_pPattern)
        xmlFreePattern(m_pPattern);
}

XPATHOUTCOME CStreamQuery::Run(std::string_view strQuery, CXPathResults& results, const Step& step)
{
    // One object serves one Run: m_bStarted, m_bFailed and the item counter are not reset here.
    // The results are borrowed and must last until the parse is over.
    m_strPattern = WithoutSpace(strQuery);
    m_bWantsAttributes = m_strPattern.find('@') != std::string::npos;
    m_pResults = &results;
    // The SAX2 defaults keep the internal subset, so that declared entities
    // resolve; nothing but the elements is reported.
    xmlSAXHandler sax;
    // Fills in all handlers; the lines below replace those for elements and clear the ones for
    // content, so that no tree of the elements is built.
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = nullptr;
    sax.ignorableWhitespace = nullptr;
    sax.cdataBlock = nullptr;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
    sax.reference = nullptr;
    const bool bParsed = m_parser.Run(sax, XML_PARSE_NONET | XML_PARSE_BIG_LINES, m_nTextBytes, step);
    // Tested before the parser's own result, since Fail stops the parser and the outcome it stored
    // must win over whatever Run returned. Cancelling comes next, because Run returns false for
    // that too, with no error text.
    if (m_bFailed)
        return m_failure;
    if (m_parser.IsCancelled())
        return {XPathStatus::Cancelled, {}, -1};
    if (!bParsed)
        return XPathError("Fatal XML error: " + m_parser.Error());
    return {XPathStatus::Nodes, {}, -1};
}

void CStreamQuery::OnStartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar*, const xmlChar* pszUri,
                                  int nNamespaces, const xmlChar** pNamespaces, int nAttributes, int,
                                  const xmlChar** pAttributes)
{
    CBufferPushParser* pParser = CBufferPushParser::Of(pCtx);
    if (!pParser)
        return;
    auto* pThis = static_cast<CStreamQuery*>(pParser->Owner());
    // The first element sets up the stream before it is matched itself. After a failure nothing
    // more is matched.
    if (pThis->m_bFailed || (!pThis->m_bStarted && !pThis->StartStream(pCtx, nNamespaces, pNamespaces)))
        return;
    pThis->StartElement(pCtx, pszLocalName, pszUri, nAttributes, pAttributes);
}

void CStreamQuery::OnEndElement(void* pCtx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    CBufferPushParser* pParser = CBufferPushParser::Of(pCtx);
    if (!pParser)
        return;
    auto* pThis = static_cast<CStreamQuery*>(pParser->Owner());
    // Undoes the push StartElement made for this element, so the stream's depth follows the
    // parser's.
    if (pThis->m_pStream && !pThis->m_bFailed)
        xmlStreamPop(pThis->m_pStream);
}

// At the document element, whose declarations give the query its prefixes.
bool CStreamQuery::StartStream(void* pCtx, int nNamespaces, const xmlChar** pNamespaces)
{
    // Set before anything can fail, so the setup is tried only once.
    m_bStarted = true;
    CNamespaceBindings bindings;
    for (int i = 0; i < nNamespaces; ++i) {
        // The array holds pairs of prefix and namespace name. A null prefix is the default
        // namespace, which Declare binds to "_".
        const xmlChar* pszPrefix = pNamespaces[2 * i];
        bindings.Declare(pszPrefix ? Text(pszPrefix) : "", Text(pNamespaces[2 * i + 1]));
    }
    const std::string strUnknown = bindings.FirstUnknownPrefix(m_strPattern);
    if (!strUnknown.empty()) {
        Fail(pCtx, XPathError(bindings.UnknownPrefixMessage(strUnknown)));
        return false;
    }
    CPatternNamespaces namespaces;
    for (const auto& [strPrefix, strUri] : bindings.Bindings())
        namespaces.Add(strUri, strPrefix);
    m_pPattern = CompilePattern(m_strPattern, namespaces);
    m_pStream = m_pPattern ? xmlPatternGetStreamCtxt(m_pPattern) : nullptr;
    // Pushing null names places the stream at the document root, where paths beginning with /
    // start. Without it the first element would have no root above it.
    if (!m_pStream || xmlStreamPush(m_pStream, nullptr, nullptr) < 0) {
        Fail(pCtx, XPathError(std::string("This query does not stream; streaming takes ") + SUBSET));
        return false;
    }
    return true;
}

void CStreamQuery::StartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszUri, int nAttributes,
                                const xmlChar** pAttributes)
{
    const HTREEITEM hItem = m_hNextItem;
    // The element tree holds the element's item, then one per attribute.
    m_hNextItem += 1 + nAttributes;
    // Needed for every element, matching or not, because the state it leaves decides what the
    // children can match.
    const int nMatch = xmlStreamPush(m_pStream, pszLocalName, pszUri);
    if (nMatch < 0) {
        Fail(pCtx, XPathError("The streaming query failed inside libxml2"));
        return;
    }
    // Finding a position costs work, so it is left out when neither the element nor an attribute
    // can give a row.
    if (nMatch == 0 && !m_bWantsAttributes)
        return;
    const TAGPOS pos = m_parser.TagPosition(pCtx);
    // The element's row goes in before those of its attributes, which keeps the rows in document
    // order.
    if (nMatch > 0)
        m_pResults->Add({pos.nLine, pos.nColumn, hItem, XPathNodeKind::Element});
    if (!m_bWantsAttributes)
        return;
    // Each attribute is five pointers: local name, prefix, namespace, value and its end.
    for (int i = 0; i < nAttributes; ++i) {
        const xmlChar** pAttribute = pAttributes + 5 * i;
        if (xmlStreamPushAttr(m_pStream, pAttribute[0], pAttribute[2]) > 0) {
            // The search in the text needs the name as written, prefix included, while the match
            // above went by namespace name.
            std::string strQName = Text(pAttribute[0]);
            if (pAttribute[1])
                strQName = std::string(Text(pAttribute[1])) + ":" + strQName;
            // Starts from the tag and stays there if the name is not found in it.
            TAGPOS attrPos = pos;
            FindAttributePosition(m_text, strQName, attrPos.nLine, attrPos.nColumn);
            m_pResults->Add({attrPos.nLine, attrPos.nColumn, hItem + 1 + i, XPathNodeKind::Attribute});
        }
        // An attribute's push adds a level of its own. It is taken off whether or not it matched,
        // so that the next attribute is again tried directly under the element.
        xmlStreamPop(m_pStream);
    }
}

void CStreamQuery::Fail(void* pCtx, XPATHOUTCOME outcome)
{
    // Makes later callbacks return early and lets Run report this outcome instead of a parser
    // error.
    m_bFailed = true;
    m_failure = std::move(outcome);
    xmlStopParser(static_cast<xmlParserCtxtPtr>(pCtx));
    // Inside an entity the callback may come from a nested context; stopping only that one would
    // let the document's parser go on.
    if (pCtx != m_parser.Context())
        xmlStopParser(m_parser.Context());
}
