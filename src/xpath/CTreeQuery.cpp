// The whole of XPath 1.0 over libxml2's tree of the text.

#include "xpath/CTreeQuery.h"

#include "textbuffer/CTextBuffer.h"
#include "xpath/AttributePosition.h"
#include "xpath/CBackgroundEvaluation.h"
#include "xpath/CNamespaceBindings.h"
#include "xpath/CTreeDisposal.h"
#include "xpath/CXPathErrorCapture.h"
#include "xpath/CXPathResults.h"
#include "xpath/XPathOwners.h"

#include <libxml/SAX2.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A node's start in the text, kept in its _private field: line << 32 | column.
void* PackPosition(TAGPOS pos)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(pos.nLine)) << 32 |
                                   static_cast<uint32_t>(pos.nColumn));
}

TAGPOS UnpackPosition(const void* p)
{
    const auto n = reinterpret_cast<uintptr_t>(p);
    return {static_cast<int>(n >> 32), static_cast<int>(n & 0xFFFFFFFF)};
}

// An element's tree item, kept in its psvi field, which only schema
// validation uses.
HTREEITEM StoredItem(const xmlNode* pElement)
{
    // Holds the number OnStartElement() put there, not a pointer to be followed.
    return static_cast<HTREEITEM>(reinterpret_cast<uintptr_t>(pElement->psvi));
}

// How often a long list of nodes gives the event loop its turn.
constexpr int NODES_PER_STEP = 4096;

std::string View(const xmlChar* psz)
{
    return psz ? reinterpret_cast<const char*>(psz) : "";
}

// UTF-8: a character starts at every byte that does not continue one.
int Characters(const xmlChar* pBegin, const xmlChar* pEnd)
{
    return static_cast<int>(std::count_if(pBegin, pEnd, [](xmlChar ch) { return (ch & 0xC0) != 0x80; }));
}

// The column, in characters, of a text byte the parser still holds,
// counted from the last line feed before it; 0 when that line began before
// the parser's window.
int ColumnOf(const xmlParserInputPtr pInput, const xmlChar* pch)
{
    // A pointer outside the parser's buffer, such as text libxml2 holds elsewhere, has no column
    // to count.
    if (!pInput || pch < pInput->base || pch > pInput->end)
        return 0;
    const auto* pLf = static_cast<const xmlChar*>(memrchr(pInput->base, '\n', pch - pInput->base));
    if (!pLf)
        return 0;
    // The parser hands a CR LF over as its LF.
    const bool bAfterCr = *pch == '\n' && pch > pLf + 1 && pch[-1] == '\r';
    // With "ab" after the line feed and pch at b, one character lies between, giving column 2. At
    // the LF of "ab\r\n" the count stops before the CR, giving 3, so the line end has the CR's
    // column.
    return 1 + Characters(pLf + 1, bAfterCr ? pch - 1 : pch);
}

// The last node made under the parser's current node (or the document).
xmlNodePtr LastMade(xmlParserCtxtPtr pCtxt)
{
    if (pCtxt->node)
        return pCtxt->node->last;
    return pCtxt->myDoc ? pCtxt->myDoc->last : nullptr;
}

// The node of that type a SAX2 call made; null when it made none, or added
// to the last one (text comes in pieces).
template <class Call> xmlNodePtr MadeBy(xmlParserCtxtPtr pCtxt, xmlElementType type, Call call)
{
    // libxml2's handlers do not return the node they make, so the last child before and after the
    // call is compared. An unchanged last child means the text was joined to an existing node,
    // which keeps the position of its first piece.
    const xmlNodePtr pBefore = LastMade(pCtxt);
    call();
    const xmlNodePtr pMade = LastMade(pCtxt);
    return pMade && pMade != pBefore && pMade->type == type ? pMade : nullptr;
}

// Markup that opens with strOpening keeps where it starts.
template <class Call> void MarkMade(void* pCtx, xmlElementType type, std::string_view strOpening, Call call)
{
    // MadeBy() runs the libxml2 handler, so the node exists before its position is asked for and
    // stored.
    const xmlNodePtr pMade = MadeBy(static_cast<xmlParserCtxtPtr>(pCtx), type, call);
    CBufferPushParser* pParser = CBufferPushParser::Of(pCtx);
    if (pParser && pMade)
        pMade->_private = PackPosition(pParser->MarkupPosition(pCtx, strOpening));
}

} // namespace

CTreeQuery::CTreeQuery(const CTextBuffer& text, size_t nTextBytes)
    : m_text(text), m_nTextBytes(nTextBytes), m_parser(text, this)
{
}

CTreeQuery::~CTreeQuery()
{
    // The tree is handed over rather than freed here, so the caller does not wait for it. When
    // Build() never ran, the pointer is null and Dispose() returns at once.
    CTreeDisposal::Dispose(m_pDoc);
}

XPATHOUTCOME CTreeQuery::Run(std::string_view strQuery, CXPathResults& results, const Step& step)
{
    XPATHOUTCOME outcome;
    if (!Build(step, outcome))
        return outcome;
    return Evaluate(strQuery, results, step);
}

bool CTreeQuery::Build(const Step& step, XPATHOUTCOME& outcome)
{
    xmlSAXHandler sax;
    // This fills in libxml2's own tree-building handlers. The ones replaced below each call the
    // libxml2 function they stand in for, so the tree is still built in full and only positions
    // and items are added.
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = OnStartElement;
    sax.characters = OnCharacters;
    sax.ignorableWhitespace = OnCharacters;
    sax.cdataBlock = OnCData;
    sax.comment = OnComment;
    sax.processingInstruction = OnProcessingInstruction;
    sax.reference = OnReference;
    // The options of xmllint's own tree; no entity is substituted and
    // nothing outside the text is read.
    const bool bParsed = m_parser.Run(sax, XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT,
                                        m_nTextBytes, step);
    // The document is taken before any check, so that the destructor also disposes of the partial
    // tree of a cancelled or failed parse.
    m_pDoc = m_parser.TakeDocument();
    // Cancelling is tested first, so that a parse the user stopped is not reported as an XML
    // error.
    if (m_parser.IsCancelled()) {
        outcome = {XPathStatus::Cancelled, {}, -1};
        return false;
    }
    if (!bParsed || !m_pDoc) {
        outcome = XPathError("Fatal XML error: " + m_parser.Error());
        return false;
    }
    return true;
}

void CTreeQuery::OnStartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                                const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces, int nAttributes,
                                int nDefaulted, const xmlChar** pAttributes)
{
    // libxml2 makes the new element its current node, so this call must come first for the node
    // read below to be the element just opened.
    xmlSAX2StartElementNs(pCtx, pszLocalName, pszPrefix, pszUri, nNamespaces, pNamespaces, nAttributes, nDefaulted,
                          pAttributes);
    CBufferPushParser* pParser = CBufferPushParser::Of(pCtx);
    xmlNodePtr pNode = static_cast<xmlParserCtxtPtr>(pCtx)->node;
    if (!pParser || !pNode || pNode->type != XML_ELEMENT_NODE)
        return;
    auto* pThis = static_cast<CTreeQuery*>(pParser->Owner());
    // A second context or a nested input means that the element comes from an entity's content,
    // not straight from the text. Counting items in the order of the calls then no longer matches
    // the element tree.
    if (pCtx != pParser->Context() || static_cast<xmlParserCtxtPtr>(pCtx)->inputNr > 1)
        pThis->m_bItemsUncertain = true;
    pNode->_private = PackPosition(pParser->TagPosition(pCtx));
    // Items are numbered in document order from 1. A root with two attributes takes item 1 and
    // leaves 2 and 3 to its attributes, so the next element gets 4. AttributeRow() relies on this
    // layout.
    pNode->psvi = reinterpret_cast<void*>(static_cast<uintptr_t>(pThis->m_hNextItem));
    // The element tree holds the element's item, then one per attribute.
    pThis->m_hNextItem += 1 + nAttributes;
}

void CTreeQuery::OnReference(void* pCtx, const xmlChar* pszName)
{
    xmlSAX2Reference(pCtx, pszName);
    if (CBufferPushParser* pParser = CBufferPushParser::Of(pCtx))
        static_cast<CTreeQuery*>(pParser->Owner())->m_bItemsUncertain = true;
}

void CTreeQuery::OnCharacters(void* pCtx, const xmlChar* pch, int nLength)
{
    auto* pCtxt = static_cast<xmlParserCtxtPtr>(pCtx);
    // Long text arrives in several calls, and only the one that makes the node gives pMade. Later
    // pieces leave the stored position alone.
    const xmlNodePtr pMade = MadeBy(pCtxt, XML_TEXT_NODE, [&] { xmlSAX2Characters(pCtx, pch, nLength); });
    CBufferPushParser* pParser = CBufferPushParser::Of(pCtx);
    if (!pParser || !pMade)
        return;
    // Text from an entity has no place of its own in the buffer's lines, so it takes the position
    // the parser gives for the tag.
    if (pCtx != pParser->Context() || pCtxt->inputNr > 1) {
        pMade->_private = PackPosition(pParser->TagPosition(pCtx));
        return;
    }
    // The parser has counted the lines of the piece when it hands it over.
    const auto* pEnd = pch + nLength;
    const int nFeeds = static_cast<int>(std::count(pch, pEnd, '\n'));
    int nColumn = ColumnOf(pCtxt->input, pch);
    // When the line's start has left the parser's window, the column comes from the parser's own
    // count, less the piece: column 12 after four characters gives 8. This holds only without a
    // line feed in the piece, since the parser's column would otherwise belong to a later line. In
    // that case the column stays 0, for unknown.
    if (nColumn == 0 && nFeeds == 0)
        nColumn = pCtxt->input->col - Characters(pch, pEnd);
    pMade->_private = PackPosition(pParser->Mapped(pCtxt->input->line - nFeeds, nColumn));
}

void CTreeQuery::OnCData(void* pCtx, const xmlChar* pch, int nLength)
{
    MarkMade(pCtx, XML_CDATA_SECTION_NODE, "<![CDATA[", [&] { xmlSAX2CDataBlock(pCtx, pch, nLength); });
}

void CTreeQuery::OnComment(void* pCtx, const xmlChar* pszValue)
{
    MarkMade(pCtx, XML_COMMENT_NODE, "<!--", [&] { xmlSAX2Comment(pCtx, pszValue); });
}

void CTreeQuery::OnProcessingInstruction(void* pCtx, const xmlChar* pszTarget, const xmlChar* pszData)
{
    MarkMade(pCtx, XML_PI_NODE, "<?", [&] { xmlSAX2ProcessingInstruction(pCtx, pszTarget, pszData); });
}

XPATHOUTCOME CTreeQuery::Evaluate(std::string_view strQuery, CXPathResults& results, const Step& step)
{
    XPathContextPtr pContext(xmlXPathNewContext(m_pDoc));
    if (!pContext)
        throw std::bad_alloc();
    CNamespaceBindings bindings;
    // Only declarations on the root element are read from the document, so a prefix declared
    // deeper down is not bound here. A default namespace has a null prefix, which View() turns
    // into an empty string.
    if (const xmlNodePtr pRoot = xmlDocGetRootElement(m_pDoc)) {
        for (xmlNsPtr pNs = pRoot->nsDef; pNs; pNs = pNs->next)
            bindings.Declare(View(pNs->prefix), View(pNs->href));
    }
    // Checked before compiling, so that the message can name the prefix.
    const std::string strUnknown = bindings.FirstUnknownPrefix(strQuery);
    if (!strUnknown.empty())
        return XPathError(bindings.UnknownPrefixMessage(strUnknown));
    for (const auto& [strPrefix, strUri] : bindings.Bindings())
        xmlXPathRegisterNs(pContext.get(), reinterpret_cast<const xmlChar*>(strPrefix.c_str()),
                           reinterpret_cast<const xmlChar*>(strUri.c_str()));
    // A string_view need not end in a zero byte, which libxml2 expects of the query.
    const std::string strText(strQuery);
    // The capture has to exist before the compile to catch its errors, and it stays in place until
    // the evaluation has ended.
    CXPathErrorCapture capture;
    XPathCompPtr pCompiled(
        xmlXPathCtxtCompile(pContext.get(), reinterpret_cast<const xmlChar*>(strText.c_str())));
    // An error recorded during the compile counts even when libxml2 still returned an expression.
    if (!pCompiled || capture.HasError())
        return capture.Outcome();
    CBackgroundEvaluation evaluation(pCompiled.get(), pContext.get());
    // A null result stands for every way of not finishing, and the evaluation's own outcome tells
    // which it was.
    XPathObjectPtr pResult(evaluation.Run(step, m_nTextBytes, m_nTextBytes));
    if (!pResult)
        return evaluation.Outcome();
    switch (pResult->type) {
    case XPATH_NODESET:
        return ListNodes(pResult->nodesetval, results, step);
    case XPATH_BOOLEAN:
        results.SetScalar(pResult->boolval ? "Boolean: true" : "Boolean: false");
        break;
    case XPATH_NUMBER: {
        // libxml2 allocates this string, so it is copied into strNumber and then released with
        // xmlFree().
        xmlChar* psz = xmlXPathCastNumberToString(pResult->floatval);
        const std::string strNumber = View(psz);
        xmlFree(psz);
        results.SetScalar("Number: " + strNumber);
        break;
    }
    case XPATH_STRING:
        results.SetScalar("String: " + View(pResult->stringval));
        break;
    default:
        return XPathError("XPath error: the query gave a result of a kind XPath 1.0 does not list");
    }
    return {XPathStatus::Scalar, {}, -1};
}

XPATHOUTCOME CTreeQuery::ListNodes(const xmlNodeSet* pNodes, CXPathResults& results, const Step& step)
{
    // libxml2 may give an empty node-set as a null pointer. That is a normal result with no
    // matches, not an error.
    const int nNodes = pNodes ? pNodes->nodeNr : 0;
    for (int i = 0; i < nNodes; ++i) {
        // For 10000 nodes the step is called at 0, 4096 and 8192. A step that returns false ends
        // the listing, and the rows added so far stay in the results.
        if (i % NODES_PER_STEP == 0 && step && !step(i, nNodes))
            return {XPathStatus::Cancelled, {}, -1};
        // Nodes beyond the row limit are still passed on, because Add() counts each match even
        // when it no longer keeps the row.
        results.Add(RowOf(pNodes->nodeTab[i]));
    }
    return {XPathStatus::Nodes, {}, -1};
}

XPATHROW CTreeQuery::RowOf(xmlNodePtr pNode) const
{
    switch (pNode->type) {
    case XML_ELEMENT_NODE:
        return ElementRow(pNode);
    case XML_ATTRIBUTE_NODE:
        return AttributeRow(reinterpret_cast<xmlAttrPtr>(pNode));
    case XML_TEXT_NODE:
        return OtherRow(pNode, XPathNodeKind::Text);
    case XML_CDATA_SECTION_NODE:
        return OtherRow(pNode, XPathNodeKind::CData);
    case XML_COMMENT_NODE:
        return OtherRow(pNode, XPathNodeKind::Comment);
    case XML_PI_NODE:
        return OtherRow(pNode, XPathNodeKind::ProcessingInstruction);
    case XML_NAMESPACE_DECL: {
        // libxml2 links a namespace node of a node-set to its element.
        const auto* pNs = reinterpret_cast<const xmlNs*>(pNode);
        auto* pElement = reinterpret_cast<xmlNodePtr>(pNs->next);
        XPATHROW row = pElement && pElement->type == XML_ELEMENT_NODE ? ElementRow(pElement) : XPATHROW{1, 0, 0, {}};
        row.kind = XPathNodeKind::Namespace;
        return row;
    }
    default: {
        // The document node is shown at the root element's position and item. The kind set below
        // is what tells its row from the root's own.
        const xmlNodePtr pRoot = xmlDocGetRootElement(m_pDoc);
        XPATHROW row = pRoot ? ElementRow(pRoot) : XPATHROW{1, 1, 0, {}};
        row.kind = XPathNodeKind::Document;
        return row;
    }
    }
}

HTREEITEM CTreeQuery::ItemOf(const xmlNode* pElement) const
{
    // The flag is read after the whole text has been parsed, so one entity reference anywhere puts
    // all elements on lookup by line, including those before it.
    return m_bItemsUncertain ? XPATH_ITEM_BY_LINE : StoredItem(pElement);
}

XPATHROW CTreeQuery::ElementRow(xmlNodePtr pElement) const
{
    const TAGPOS pos = UnpackPosition(pElement->_private);
    return {pos.nLine, pos.nColumn, ItemOf(pElement), XPathNodeKind::Element};
}

XPATHROW CTreeQuery::AttributeRow(xmlAttrPtr pAttribute) const
{
    const xmlNodePtr pElement = pAttribute->parent;
    if (!pElement || pElement->type != XML_ELEMENT_NODE)
        return {1, 0, 0, XPathNodeKind::Attribute};
    HTREEITEM hItem = ItemOf(pElement);
    // The attribute's place in the element's list is added to the element's item: with the element
    // at 5, its second attribute is 7. For lookup by line the loop must not run, as counting up
    // would spoil the marker value.
    for (xmlAttrPtr p = pElement->properties; hItem != XPATH_ITEM_BY_LINE && p; p = p->next) {
        ++hItem;
        if (p == pAttribute)
            break;
    }
    // Attributes store no position while parsing. The search starts at the element's tag and looks
    // for the name as written, with its prefix, such as xlink:href.
    TAGPOS pos = UnpackPosition(pElement->_private);
    std::string strQName = View(pAttribute->name);
    if (pAttribute->ns && pAttribute->ns->prefix)
        strQName = View(pAttribute->ns->prefix) + ":" + strQName;
    FindAttributePosition(m_text, strQName, pos.nLine, pos.nColumn);
    return {pos.nLine, pos.nColumn, hItem, XPathNodeKind::Attribute};
}

XPATHROW CTreeQuery::OtherRow(xmlNodePtr pNode, XPathNodeKind kind) const
{
    TAGPOS pos = UnpackPosition(pNode->_private);
    // A node that was never marked falls back on libxml2's line number, with column 0 for unknown.
    if (pos.nLine <= 0)
        pos = {static_cast<int>(xmlGetLineNo(pNode)), 0};
    const xmlNodePtr pParent = pNode->parent;
    // Only elements and attributes have items, so such a node gets its parent element's. Beside
    // the root element the parent is the document, and the item is 0.
    const HTREEITEM hItem = pParent && pParent->type == XML_ELEMENT_NODE ? ItemOf(pParent) : 0;
    return {pos.nLine, pos.nColumn, hItem, kind};
}
