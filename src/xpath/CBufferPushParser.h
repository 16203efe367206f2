#pragma once

#include "xml/CTextBufferSource.h"
#include "xml/TagStart.h"

#include <libxml/parser.h>

#include <cstddef>
#include <functional>
#include <string>

class CTextBuffer;

// libxml2's push parser over a buffer's lines, fed in pieces with a call
// between them (progress, cancel), with the SAX callbacks of an owner. It
// never reads a file or the network and substitutes no entity.
class CBufferPushParser {
public:
    using Step = std::function<bool(size_t nDone, size_t nTotal)>;

    CBufferPushParser(const CTextBuffer& text, void* pOwner);
    ~CBufferPushParser();
    CBufferPushParser(const CBufferPushParser&) = delete;
    CBufferPushParser& operator=(const CBufferPushParser&) = delete;

    // Parses the whole text, nTotal bytes or about, which step hears of;
    // false when step abandoned it (IsCancelled) or the text has an error
    // (Error). sax's serror is the parser's own.
    bool Run(xmlSAXHandler sax, int nOptions, size_t nTotal, const Step& step);
    bool IsCancelled() const { return m_bCancelled; }
    const std::string& Error() const { return m_strError; }
    // The document a tree-building parse made, now the caller's.
    xmlDocPtr TakeDocument();

    // From a callback's context.
    static CBufferPushParser* Of(void* pCtx);
    void* Owner() const { return m_pOwner; }
    // Where the tag that ends at the parser's position begins, in the text's
    // own lines; inside an entity's replacement text, where the reference
    // stands.
    TAGPOS TagPosition(void* pCtx) { return MarkupPosition(pCtx, "<"); }
    // The same for markup that opens with strOpening.
    TAGPOS MarkupPosition(void* pCtx, std::string_view strOpening);
    xmlParserCtxtPtr Context() const { return m_pCtxt; }
    // The text's own line and column of a parser position.
    TAGPOS Mapped(int nLine, int nColumn);

private:
    static void OnError(void* pCtx, xmlErrorPtr pError);

    const CTextBuffer& m_text;
    CTextBufferSource m_source;
    void* m_pOwner;
    xmlParserCtxtPtr m_pCtxt = nullptr;
    bool m_bCancelled = false;
    std::string m_strError;
};
