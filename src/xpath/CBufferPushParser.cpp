// libxml2's push parser over a buffer's lines, for XPath.

#include "xpath/CBufferPushParser.h"

#include "textbuffer/CTextBuffer.h"

#include <libxml/parserInternals.h>

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Also sets how often Run calls step, once per chunk; it must fit the int that xmlParseChunk takes
// as a size.
constexpr size_t CHUNK_SIZE = 64 * 1024;

} // namespace

CBufferPushParser::CBufferPushParser(const CTextBuffer& text, void* pOwner)
    : m_text(text), m_source(text), m_pOwner(pOwner)
{
}

CBufferPushParser::~CBufferPushParser()
{
    // Null when Run was never called or could not create the context.
    if (!m_pCtxt)
        return;
    // xmlFreeParserCtxt leaves myDoc alone, so a document that TakeDocument did not fetch is freed
    // here first.
    if (m_pCtxt->myDoc)
        xmlFreeDoc(m_pCtxt->myDoc);
    xmlFreeParserCtxt(m_pCtxt);
}

CBufferPushParser* CBufferPushParser::Of(void* pCtx)
{
    // Null until Run has set _private, which is why the callbacks test the result.
    return static_cast<CBufferPushParser*>(static_cast<xmlParserCtxtPtr>(pCtx)->_private);
}

bool CBufferPushParser::Run(xmlSAXHandler sax, int nOptions, size_t nTotal, const Step& step)
{
    sax.serror = OnError;
    sax.warning = nullptr;
    sax.error = nullptr;
    sax.fatalError = nullptr;
    // With null user data libxml2 hands its callbacks the parser context itself, which Of relies
    // on for its cast.
    m_pCtxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!m_pCtxt)
        throw std::bad_alloc();
    xmlCtxtUseOptions(m_pCtxt, nOptions);
    m_pCtxt->_private = this;
    std::vector<char> vecChunk(CHUNK_SIZE);
    size_t nDone = 0;
    for (;;) {
        // Asked before each read, so the first call reports 0. nTotal may be an estimate, so nDone
        // is capped: 65536 bytes read of 60000 are reported as 60000.
        if (step && !step(std::min(nDone, nTotal), nTotal)) {
            m_bCancelled = true;
            xmlStopParser(m_pCtxt);
            return false;
        }
        const size_t nRead = m_source.Read(vecChunk.data(), vecChunk.size());
        nDone += nRead;
        // A read of 0 bytes is the end of the text; that last, empty call tells libxml2 to finish,
        // and the loop then ends.
        xmlParseChunk(m_pCtxt, vecChunk.data(), static_cast<int>(nRead), nRead == 0);
        // disableSAX is also set when an owner's callback stops the parser, so no further chunks
        // are read then.
        if (!m_strError.empty() || m_pCtxt->disableSAX || nRead == 0)
            break;
    }
    // For a parse that ends ill-formed without OnError having recorded a message.
    if (m_strError.empty() && !m_pCtxt->wellFormed)
        m_strError = "The text is not well-formed";
    return m_strError.empty();
}

xmlDocPtr CBufferPushParser::TakeDocument()
{
    if (!m_pCtxt)
        return nullptr;
    xmlDocPtr pDoc = m_pCtxt->myDoc;
    // Cleared so that the destructor does not free what the caller now owns.
    m_pCtxt->myDoc = nullptr;
    return pDoc;
}

void CBufferPushParser::OnError(void* pCtx, xmlErrorPtr pError)
{
    CBufferPushParser* pThis = Of(pCtx);
    // Only the first error is kept, and warnings are passed over.
    if (!pThis || !pThis->m_strError.empty() || pError->level < XML_ERR_ERROR)
        return;
    // For parser errors libxml2 keeps the column in int2.
    const TAGPOS pos = pThis->Mapped(pError->line, pError->int2);
    std::string strMessage = pError->message ? pError->message : "";
    // libxml2 ends its messages with a line feed, which would split the position from the message.
    while (!strMessage.empty() && (strMessage.back() == '\n' || strMessage.back() == ' '))
        strMessage.pop_back();
    pThis->m_strError = strMessage + " Line " + std::to_string(pos.nLine) + ", Column " + std::to_string(pos.nColumn);
    xmlStopParser(static_cast<xmlParserCtxtPtr>(pCtx));
}

TAGPOS CBufferPushParser::MarkupPosition(void* pCtx, std::string_view strOpening)
{
    // A different context or a second input on the stack means an entity's text is being parsed.
    // The bottom input is the document, standing at the reference.
    if (pCtx != m_pCtxt || m_pCtxt->inputNr > 1) {
        const xmlParserInputPtr pDocument = m_pCtxt->inputTab[0];
        return Mapped(pDocument->line, pDocument->col);
    }
    const TAGPOS pos = MarkupStart(m_pCtxt->input, strOpening);
    return Mapped(pos.nLine, pos.nColumn);
}

TAGPOS CBufferPushParser::Mapped(int nLine, int nColumn)
{
    if (m_source.HasLineFeedsWithinLines())
        m_source.MapPosition(nLine, nColumn);
    // A line beyond the buffer's last is brought back to it; the column stays as it is.
    return {std::min(nLine, m_text.LineCount()), nColumn};
}
