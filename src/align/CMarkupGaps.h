#pragma once

#include "align/CTextOffsetCursor.h"
#include "base/Geometry.h"
#include "textbuffer/LargeBlock.h"
#include "xml/IXmlParseHook.h"

#include <cstdint>
#include <vector>

class CTextBuffer;

// Rides along a parse of a buffer's text and finds the whitespace between
// markup that Format and Linearize may change: every run of whitespace
// between two pieces of markup of the document (start, end and empty
// tags, comments, processing instructions, the XML and document type
// declarations) inside an element whose content is markup and whitespace
// only, with at least one piece of markup, where xml:space="preserve" is
// not in force; and between the markup outside the document element. Text,
// references and CDATA sections make their element's content mixed: none
// of its whitespace changes. Markup of entity replacement texts and of the
// internal subset is libxml2's own business: a reference is text here.
class CMarkupGaps : public IXmlParseHook {
public:
    // Whitespace between markup, in text order, each run once.
    struct GAP {
        static constexpr int kContent = -1; // its element's content: it stays

        CPoint ptFrom;
        CPoint ptTo;
        int nDepth; // of the markup after it, as Align Document counts; or kContent
        uint32_t nOwner; // the element it lies in
    };

    // A start or end tag as the content handler heard of it, in the order
    // it did: the line it gave the tag and how many gaps come before it. A
    // layout moves the tag by the lines those gaps gain.
    struct TAG {
        int nLine;
        uint32_t nGapsBefore : 31;
        uint32_t bEnd : 1;
    };

    // Millions of them for a big document, in memory given back when freed.
    using GAPS = std::vector<GAP, CLargeAllocator<GAP>>;
    using TAGS = std::vector<TAG, CLargeAllocator<TAG>>;

    explicit CMarkupGaps(const CTextBuffer& buffer) : m_buffer(buffer), m_cursor(buffer) {}

    // After a parse that read the whole text: the gaps, those that may not
    // change at the depth kContent. Empty when positions were not known.
    GAPS TakeGaps();
    // Then the tags of the whole document, entities' included.
    TAGS TakeTags() { return std::move(m_vecTags); }
    // The parser read the text through a conversion from another encoding:
    // its positions are not the buffer's.
    bool PositionsUnknown() const { return m_bPositionsUnknown; }

    std::string DocumentUrl() const override { return {}; }
    void OnParserCreated(xmlParserCtxtPtr pCtxt, const ISAXLocator&) override;
    void OnStartElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                        const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces, int nAttributes,
                        int nDefaulted, const xmlChar** pAttributes) override;
    void OnEndElement(xmlParserCtxtPtr pCtxt, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                      const xmlChar* pszUri) override;
    void OnCharacters(xmlParserCtxtPtr, const xmlChar*, int) override {}
    void OnMarkup(xmlParserCtxtPtr pCtxt, XmlMarkup markup) override;
    void OnValidityError(const ISAXLocator&, const xmlError&) override {}
    void OnReport(int, const ISAXLocator&, std::string_view) override {}
    void OnParserFinished(xmlParserCtxtPtr, bool) override { m_pCtxt = nullptr; }

private:
    static constexpr size_t kBytesPerGapReserved = 16;

    enum ItemKind { ITEM_START, ITEM_END, ITEM_OTHER };
    // What an element's content turned out to hold.
    enum : uint8_t { HAS_MARKUP = 1, MIXED = 2, PRESERVE = 4 };
    struct OPEN {
        uint32_t nOwner;
        bool bPreserve;
    };

    bool InDocument(xmlParserCtxtPtr pCtxt);
    uint64_t Offset(const xmlChar* p) const;
    bool TagBounds(uint64_t& nStart) const;
    void AddItem(uint64_t nStart, uint64_t nEnd, ItemKind kind, int nSpace = 0);
    void AddMarkup(uint64_t nEnd, const char* pszOpening);
    void AddTag(bool bEnd);
    static int SpaceOf(xmlParserCtxtPtr pCtxt, int nAttributes, const xmlChar** pAttributes);

    const CTextBuffer& m_buffer;
    CTextOffsetCursor m_cursor;
    xmlParserCtxtPtr m_pCtxt = nullptr;
    const ISAXLocator* m_pLocator = nullptr;
    bool m_bPositionsUnknown = false;
    bool m_bHavePrevious = false; // markup before: the next one may start a line
    uint64_t m_nPreviousEnd = 0;
    bool m_bEmptyTag = false; // the end of the element just started is its own tag
    std::vector<OPEN> m_vecOpen;
    std::vector<uint8_t> m_vecContent = {HAS_MARKUP}; // per element, [0] outside the document element
    GAPS m_vecGaps;
    TAGS m_vecTags;
};
