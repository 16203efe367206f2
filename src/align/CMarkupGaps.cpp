// The whitespace between markup that Format and Linearize may change, found
// during a parse.

#include "align/CMarkupGaps.h"

#include "textbuffer/CTextBuffer.h"
#include "xml/ISAXLocator.h"

#include <libxml/parserInternals.h>

#include <cstring>

namespace {

constexpr int SPACE_INHERIT = 0;
constexpr int SPACE_PRESERVE = 1;
constexpr int SPACE_DEFAULT = 2;

} // namespace

// Growing a list of millions would copy it within one piece of the parse,
// and the window would wait: room for as many as most texts need comes
// first, as memory that costs nothing until it is written.
void CMarkupGaps::OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator& locator)
{
    m_pCtxt = pCtxt;
    m_pLocator = &locator;
    size_t nBytes = 0;
    for (int i = 0; i < m_buffer.LineCount(); ++i)
        nBytes += static_cast<size_t>(m_buffer.LineLength(i)) + 1;
    m_vecGaps.reserve(nBytes / kBytesPerGapReserved);
    m_vecTags.reserve(nBytes / kBytesPerGapReserved);
}

// The document's own markup: not an entity's replacement text (read by a
// parser or an input of its own), not the internal subset. libxml2 reads
// a document in another encoding through a conversion, and then its
// positions are the converted text's.
bool CMarkupGaps::InDocument(xmlParserCtxtPtr pCtxt)
{
    if (pCtxt != m_pCtxt || pCtxt->inputNr != 1)
        return false;
    if (pCtxt->input->buf && pCtxt->input->buf->encoder)
        m_bPositionsUnknown = true;
    return !m_bPositionsUnknown;
}

uint64_t CMarkupGaps::Offset(const xmlChar* p) const
{
    const xmlParserInputPtr pInput = m_pCtxt->input;
    return static_cast<uint64_t>(pInput->consumed) + static_cast<uint64_t>(p - pInput->base);
}

// A tag has no raw '<' inside: the nearest one before the parser starts it.
bool CMarkupGaps::TagBounds(uint64_t& nStart) const
{
    const xmlParserInputPtr pInput = m_pCtxt->input;
    const auto* p = static_cast<const xmlChar*>(memrchr(pInput->base, '<', pInput->cur - pInput->base));
    if (!p)
        return false;
    nStart = Offset(p);
    return true;
}

int CMarkupGaps::SpaceOf(xmlParserCtxtPtr pCtxt, int nAttributes, const xmlChar** pAttributes)
{
    for (int i = 0; i < nAttributes; ++i) {
        const xmlChar** pAttribute = pAttributes + 5 * i;
        if (pAttribute[1] != pCtxt->str_xml || std::strcmp(reinterpret_cast<const char*>(pAttribute[0]), "space") != 0)
            continue;
        const std::string_view strValue(reinterpret_cast<const char*>(pAttribute[3]),
                                        static_cast<size_t>(pAttribute[4] - pAttribute[3]));
        return strValue == "preserve" ? SPACE_PRESERVE : strValue == "default" ? SPACE_DEFAULT : SPACE_INHERIT;
    }
    return SPACE_INHERIT;
}

void CMarkupGaps::OnStartElement(xmlParserCtxtPtr pCtxt, const xmlChar*, const xmlChar*, const xmlChar*, int,
                                 const xmlChar**, int nAttributes, int, const xmlChar** pAttributes)
{
    if (!InDocument(pCtxt)) {
        AddTag(false);
        return;
    }
    // The parser stands on the tag's '>' or on the '/' of "/>".
    const xmlChar* pCur = pCtxt->input->cur;
    m_bEmptyTag = *pCur == '/';
    uint64_t nStart = 0;
    if (!TagBounds(nStart)) {
        m_bPositionsUnknown = true;
        return;
    }
    AddItem(nStart, Offset(pCur) + (m_bEmptyTag ? 2 : 1), m_bEmptyTag ? ITEM_OTHER : ITEM_START,
            SpaceOf(pCtxt, nAttributes, pAttributes));
    AddTag(false);
}

void CMarkupGaps::OnEndElement(xmlParserCtxtPtr pCtxt, const xmlChar*, const xmlChar*, const xmlChar*)
{
    if (!InDocument(pCtxt) || m_bEmptyTag) {
        m_bEmptyTag = false;
        AddTag(true);
        return;
    }
    uint64_t nStart = 0;
    if (!TagBounds(nStart)) {
        m_bPositionsUnknown = true;
        return;
    }
    AddItem(nStart, Offset(pCtxt->input->cur), ITEM_END);
    AddTag(true);
}

// After the gap before the tag, if there is one.
void CMarkupGaps::AddTag(bool bEnd)
{
    TAG tag;
    tag.nLine = m_pLocator ? m_pLocator->getLineNumber() : 0;
    tag.nGapsBefore = static_cast<uint32_t>(m_vecGaps.size());
    tag.bEnd = bEnd;
    m_vecTags.push_back(tag);
}

void CMarkupGaps::OnMarkup(xmlParserCtxtPtr pCtxt, XmlMarkup markup)
{
    if (!InDocument(pCtxt))
        return;
    const uint64_t nEnd = Offset(pCtxt->input->cur);
    switch (markup) {
    case XmlMarkup::DocumentStart: {
        // After the XML declaration, or past a byte-order mark, or at 0.
        const xmlParserInputPtr pInput = pCtxt->input;
        const auto* p = static_cast<const xmlChar*>(memrchr(pInput->base, '<', pInput->cur - pInput->base));
        m_nPreviousEnd = nEnd;
        m_bHavePrevious = p != nullptr;
        m_cursor.MoveTo(nEnd);
        break;
    }
    case XmlMarkup::DocType:
        AddMarkup(nEnd, "<!DOCTYPE");
        break;
    case XmlMarkup::Comment:
        if (pCtxt->inSubset == 0)
            AddMarkup(nEnd, "<!--");
        break;
    case XmlMarkup::ProcessingInstruction:
        if (pCtxt->inSubset == 0)
            AddMarkup(nEnd, "<?");
        break;
    }
}

// Markup that may hold a '<' is not searched backwards: it starts where the
// whitespace after the markup before it ends, or text stands before it.
void CMarkupGaps::AddMarkup(uint64_t nEnd, const char* pszOpening)
{
    CTextOffsetCursor probe = m_cursor;
    probe.MoveTo(m_nPreviousEnd);
    if (probe.SkipWhitespace(nEnd) || !probe.StartsWith(pszOpening)) {
        // Text before it, which the whitespace check finds again.
        AddItem(nEnd, nEnd, ITEM_OTHER);
        return;
    }
    AddItem(probe.Offset(), nEnd, ITEM_OTHER);
}

void CMarkupGaps::AddItem(uint64_t nStart, uint64_t nEnd, ItemKind kind, int nSpace)
{
    const uint32_t nOwner = m_vecOpen.empty() ? 0 : m_vecOpen.back().nOwner;
    const int nDepth = static_cast<int>(m_vecOpen.size()) - (kind == ITEM_END ? 1 : 0);
    if (kind != ITEM_END)
        m_vecContent[nOwner] |= HAS_MARKUP;
    if (m_bHavePrevious) {
        m_cursor.MoveTo(m_nPreviousEnd);
        const CPoint ptFrom = m_cursor.Position();
        if (nStart > m_nPreviousEnd ? m_cursor.SkipWhitespace(nStart) : nStart == m_nPreviousEnd)
            m_vecGaps.push_back({ptFrom, m_cursor.Position(), nDepth, nOwner});
        else
            m_vecContent[nOwner] |= MIXED;
    }
    if (kind == ITEM_START) {
        const bool bPreserve = nSpace == SPACE_PRESERVE
            || (nSpace == SPACE_INHERIT && !m_vecOpen.empty() && m_vecOpen.back().bPreserve);
        m_vecOpen.push_back({static_cast<uint32_t>(m_vecContent.size()), bPreserve});
        m_vecContent.push_back(bPreserve ? PRESERVE : 0);
    } else if (kind == ITEM_END && !m_vecOpen.empty()) {
        m_vecOpen.pop_back();
    }
    m_nPreviousEnd = nEnd;
    m_bHavePrevious = true;
}

// Whether a gap may change is known once its element has ended.
CMarkupGaps::GAPS CMarkupGaps::TakeGaps()
{
    if (m_bPositionsUnknown)
        return {};
    for (GAP& gap : m_vecGaps) {
        if (m_vecContent[gap.nOwner] != HAS_MARKUP)
            gap.nDepth = GAP::kContent;
    }
    return std::move(m_vecGaps);
}
