// The SAX reader over libxml2's push parser.

#include "xml/CLibXmlReader.h"

#include "xml/CStructuredErrorScope.h"
#include "xml/ISAXContentHandler.h"
#include "xml/ISAXErrorHandler.h"
#include "xml/ISAXInputSource.h"
#include "xml/IXmlParseHook.h"
#include "xml/TagStart.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t CHUNK_SIZE = 64 * 1024;
// How long the reader waits for a content handler that works apart before
// the input gives the event loop a turn.
constexpr std::chrono::milliseconds HANDLER_WAIT{5};

CLibXmlReader* ReaderOf(void* pCtx)
{
    return static_cast<CLibXmlReader*>(static_cast<xmlParserCtxtPtr>(pCtx)->_private);
}

struct ParserDeleter {
    void operator()(xmlParserCtxtPtr pCtxt) const
    {
        if (pCtxt->myDoc)
            xmlFreeDoc(pCtxt->myDoc);
        xmlFreeParserCtxt(pCtxt);
    }
};

std::string_view View(const xmlChar* psz)
{
    return reinterpret_cast<const char*>(psz);
}

// A validator plugged into the parser replaces the parser's own pointer
// for the error callback with one of its own; the error names the parser.
void* ParserOf(void* pCtx, const xmlErrorPtr pError)
{
    return pError->ctxt ? pError->ctxt : pCtx;
}

// Problems that do not make a document ill-formed: what a validating parse
// finds invalid, and resources it could not load.
bool IsValidityProblem(const xmlError& error)
{
    if (error.domain == XML_FROM_DTD)
        return error.level != XML_ERR_FATAL; // "no DTD found" when there is none to validate by
    return error.domain == XML_FROM_VALID || error.domain == XML_FROM_IO || error.domain == XML_FROM_SCHEMASV
        || error.domain == XML_FROM_RELAXNGV;
}

// libxml2 names an undeclared entity so only where a DTD it did not read
// may declare it: the document has an external subset or parameter-entity
// references and is not standalone. Elsewhere the fault is fatal.
bool IsUnreadDeclaration(const xmlError& error)
{
    return error.domain == XML_FROM_PARSER && error.code == XML_WAR_UNDECLARED_ENTITY;
}

// Gives the parse hook the parser before it is freed, however the parse
// ends.
class CHookFinish {
public:
    CHookFinish(IXmlParseHook* pHook, xmlParserCtxtPtr pCtxt) : m_pHook(pHook), m_pCtxt(pCtxt) {}
    ~CHookFinish() { Finish(false); }
    CHookFinish(const CHookFinish&) = delete;
    CHookFinish& operator=(const CHookFinish&) = delete;

    void Finish(bool bEnded)
    {
        if (m_pHook)
            m_pHook->OnParserFinished(m_pCtxt, bEnded);
        m_pHook = nullptr;
    }

private:
    IXmlParseHook* m_pHook;
    xmlParserCtxtPtr m_pCtxt;
};

// Tells the content handler that the parse is over, however it ends.
class CParseEnd {
public:
    explicit CParseEnd(ISAXContentHandler* pHandler) : m_pHandler(pHandler) {}
    ~CParseEnd()
    {
        try {
            End();
        } catch (...) {
            // The parse is ending by an exception of its own already.
        }
    }
    CParseEnd(const CParseEnd&) = delete;
    CParseEnd& operator=(const CParseEnd&) = delete;

    void End()
    {
        ISAXContentHandler* pHandler = m_pHandler;
        m_pHandler = nullptr;
        if (pHandler)
            pHandler->endParse();
    }

private:
    ISAXContentHandler* m_pHandler;
};

} // namespace

// Handlers may throw (out of memory); an exception must not unwind through
// libxml2's C frames, so it is kept, the parse stopped, and rethrown later.
template <class Call> void CLibXmlReader::Guarded(Call call)
{
    try {
        call();
    } catch (...) {
        if (!m_pException)
            m_pException = std::current_exception();
        Stop();
    }
}

CLibXmlReader::CLibXmlReader()
{
    // The SAX2 defaults keep the internal subset, so that declared entities
    // resolve; everything that would build document nodes is switched off.
    xmlSAXVersion(&m_sax, 2);
    m_sax.startDocument = OnStartDocument;
    m_sax.endDocument = OnEndDocument;
    m_sax.startElementNs = OnStartElement;
    m_sax.endElementNs = OnEndElement;
    m_sax.getEntity = OnEntity;
    m_sax.getParameterEntity = OnParameterEntity;
    m_sax.serror = OnError;
    m_sax.warning = nullptr;
    m_sax.error = nullptr;
    m_sax.fatalError = nullptr;
    m_sax.characters = nullptr;
    m_sax.ignorableWhitespace = nullptr;
    m_sax.cdataBlock = nullptr;
    m_sax.comment = nullptr;
    m_sax.processingInstruction = nullptr;
    m_sax.reference = nullptr;
}

bool CLibXmlReader::parse(ISAXInputSource& input)
{
    m_nDepth = 0;
    m_bFailed = false;
    m_bStopped = false;
    m_bMapPositions = false;
    m_pException = nullptr;
    m_locator.SetPosition(1, 1);
    CParseEnd parseEnd(m_pContentHandler);
    Guarded([&] {
        if (m_pContentHandler) {
            m_pContentHandler->putDocumentLocator(&m_locator);
            m_pContentHandler->startDocument();
        }
    });
    std::vector<char> vecChunk(CHUNK_SIZE);
    const size_t nFirst = m_pException ? 0 : input.Read(vecChunk.data(), vecChunk.size());
    if (nFirst == 0 && !m_pException)
        Report(XML_ERR_FATAL, "Document is empty", XML_ERR_DOCUMENT_EMPTY);
    else if (nFirst > 0)
        FeedParser(input, vecChunk.data(), nFirst);
    Guarded([&] { WaitForHandler(input); });
    Guarded([&] { parseEnd.End(); });
    if (m_pException)
        std::rethrow_exception(m_pException);
    return !m_bFailed;
}

void CLibXmlReader::FeedParser(ISAXInputSource& input, char* pChunk, size_t nFirst)
{
    std::unique_ptr<xmlParserCtxt, ParserDeleter> pCtxt(CreateParser());
    if (!pCtxt)
        throw std::bad_alloc();
    // Decoded text is UTF-8 whatever its declaration says.
    if (input.IsDecodedText()) {
        xmlCtxtUseOptions(pCtxt.get(), XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
        xmlSwitchEncoding(pCtxt.get(), XML_CHAR_ENCODING_UTF8);
    }
    m_pCtxt = pCtxt.get();
    CHookFinish hookFinish(m_pHook, m_pCtxt);
    if (m_pHook)
        Guarded([&] { m_pHook->OnParserCreated(m_pCtxt, m_locator); });
    m_pszLastUri = nullptr;
    m_pInput = &input;
    m_nInputLines = input.LineCount();
    m_unreported = UNREPORTED();
    const CStructuredErrorScope scope(this, OnUnreportedError);
    // Nothing more is read once the parse has stopped: a read may give the
    // event loop a turn, which would show the report before the caller has
    // finished.
    for (size_t nRead = nFirst; nRead > 0;) {
        m_bMapPositions = input.HasLineFeedsWithinLines();
        CheckResult(xmlParseChunk(m_pCtxt, pChunk, static_cast<int>(nRead), 0));
        nRead = m_bStopped ? 0 : input.Read(pChunk, CHUNK_SIZE);
    }
    if (!m_bStopped)
        CheckResult(xmlParseChunk(m_pCtxt, nullptr, 0, 1));
    if (!m_bStopped && !m_bFailed && !m_pCtxt->wellFormed)
        ReportUnreported(XML_ERR_DOCUMENT_END);
    Guarded([&] { hookFinish.Finish(!m_bStopped && !m_bFailed); });
    m_pCtxt = nullptr;
    m_pInput = nullptr;
    m_bMapPositions = false;
}

// A parse hook needs the text and the document's location; a plain parse
// does without both.
xmlParserCtxtPtr CLibXmlReader::CreateParser()
{
    xmlSAXHandler sax = m_sax;
    std::string strUrl;
    if (m_pHook) {
        sax.characters = OnCharacters;
        sax.cdataBlock = OnCharacters;
        sax.ignorableWhitespace = OnCharacters;
        sax.comment = OnComment;
        sax.processingInstruction = OnProcessingInstruction;
        sax.externalSubset = OnExternalSubset;
        strUrl = m_pHook->DocumentUrl();
    }
    xmlParserCtxtPtr pCtxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, strUrl.empty() ? nullptr : strUrl.c_str());
    if (!pCtxt)
        return nullptr;
    // No XML_PARSE_NOENT, DTDLOAD or HUGE: with those libxml2 would read
    // local files for external entities and lift its expansion limits.
    xmlCtxtUseOptions(pCtxt, XML_PARSE_NONET);
    pCtxt->_private = this;
    return pCtxt;
}

// A content handler that works apart may still have events of a whole text
// to take in: reading nothing more gives the event loop its turns meanwhile.
// A parse stopped by an error waits without them, so that nothing shows its
// report before the caller has finished.
void CLibXmlReader::WaitForHandler(ISAXInputSource& input)
{
    char chNone = 0;
    while (m_pContentHandler && !m_bStopped && !m_pContentHandler->waitForEvents(HANDLER_WAIT))
        input.Read(&chNone, 0);
}

// libxml2 stops on some faults without calling the handler, bytes the
// declared encoding cannot convert among them; such a stop still fails.
// The result is the last error raised, also an entity a DTD not read may
// declare, which goes on.
void CLibXmlReader::CheckResult(int nResult)
{
    if (nResult != XML_ERR_OK && nResult != XML_WAR_UNDECLARED_ENTITY && !m_bStopped)
        ReportUnreported(nResult);
}

// The first error libxml2 raised outside the handler since the last report
// says what went wrong; without a position of its own, the fault lies where
// the parser stopped.
void CLibXmlReader::ReportUnreported(int nResult)
{
    std::string strMessage = m_unreported.strMessage;
    if (strMessage.empty())
        strMessage = "The parser stopped with error " + std::to_string(nResult);
    if (m_unreported.nLine > 0) {
        SetPosition(m_unreported.nLine, m_unreported.nColumn);
    } else if (m_pCtxt->inputNr > 0) {
        const xmlParserInputPtr pDocument = m_pCtxt->inputTab[0];
        SetPosition(pDocument->line, pDocument->col);
    }
    Report(XML_ERR_FATAL, strMessage.c_str(), m_unreported.nCode ? m_unreported.nCode : nResult);
}

// Errors without a parser context (the encoders', the input layer's) come
// here instead of the handler, and are not printed.
void CLibXmlReader::OnUnreportedError(void* pReader, xmlErrorPtr pError)
{
    UNREPORTED& unreported = static_cast<CLibXmlReader*>(pReader)->m_unreported;
    if (unreported.nCode != XML_ERR_OK || pError->level == XML_ERR_NONE || pError->level == XML_ERR_WARNING)
        return;
    unreported.nCode = pError->code;
    unreported.strMessage = pError->message ? pError->message : "";
    unreported.nLine = pError->line;
    unreported.nColumn = pError->int2;
}

void CLibXmlReader::OnStartDocument(void* pCtx)
{
    // The handler heard of the start before the first byte; libxml2 still
    // needs its document record to keep the declared entities.
    xmlSAX2StartDocument(pCtx);
    TellMarkup(pCtx, XmlMarkup::DocumentStart);
}

void CLibXmlReader::OnEndDocument(void* pCtx)
{
    // libxml2 ends a stopped parse too; a failed document has no end.
    CLibXmlReader* pReader = ReaderOf(pCtx);
    if (pReader->m_bStopped)
        return;
    pReader->Guarded([pReader] {
        if (pReader->m_pContentHandler)
            pReader->m_pContentHandler->endDocument();
    });
}

void CLibXmlReader::OnStartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                                   const xmlChar* pszUri, int nNamespaces, const xmlChar** pNamespaces,
                                   int nAttributes, int nDefaulted, const xmlChar** pAttributes)
{
    CLibXmlReader* pReader = ReaderOf(pCtx);
    if (pReader->StopsHere(pCtx))
        return;
    pReader->Guarded([&] { pReader->StartElement(pCtx, pszLocalName, pszPrefix, pszUri, nAttributes, pAttributes); });
    if (pReader->m_pHook && !pReader->m_bStopped) {
        pReader->Guarded([&] {
            pReader->m_pHook->OnStartElement(static_cast<xmlParserCtxtPtr>(pCtx), pszLocalName, pszPrefix, pszUri,
                                             nNamespaces, pNamespaces, nAttributes, nDefaulted, pAttributes);
        });
    }
}

void CLibXmlReader::OnEndElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix,
                                 const xmlChar* pszUri)
{
    CLibXmlReader* pReader = ReaderOf(pCtx);
    if (pReader->StopsHere(pCtx))
        return;
    pReader->Guarded([&] { pReader->EndElement(pCtx, pszLocalName, pszPrefix, pszUri); });
    if (pReader->m_pHook && !pReader->m_bStopped) {
        pReader->Guarded([&] {
            pReader->m_pHook->OnEndElement(static_cast<xmlParserCtxtPtr>(pCtx), pszLocalName, pszPrefix, pszUri);
        });
    }
}

void CLibXmlReader::OnCharacters(void* pCtx, const xmlChar* pch, int nLength)
{
    CLibXmlReader* pReader = ReaderOf(pCtx);
    if (pReader->StopsHere(pCtx) || !pReader->m_pHook)
        return;
    pReader->Guarded([&] { pReader->m_pHook->OnCharacters(static_cast<xmlParserCtxtPtr>(pCtx), pch, nLength); });
}

void CLibXmlReader::OnComment(void* pCtx, const xmlChar*)
{
    TellMarkup(pCtx, XmlMarkup::Comment);
}

void CLibXmlReader::OnProcessingInstruction(void* pCtx, const xmlChar*, const xmlChar*)
{
    TellMarkup(pCtx, XmlMarkup::ProcessingInstruction);
}

// libxml2 calls this once the document type declaration has been read,
// whether it names an external subset or not.
void CLibXmlReader::OnExternalSubset(void* pCtx, const xmlChar* pszName, const xmlChar* pszExternalId,
                                     const xmlChar* pszSystemId)
{
    TellMarkup(pCtx, XmlMarkup::DocType);
    xmlSAX2ExternalSubset(pCtx, pszName, pszExternalId, pszSystemId);
}

void CLibXmlReader::TellMarkup(void* pCtx, XmlMarkup markup)
{
    CLibXmlReader* pReader = ReaderOf(pCtx);
    if (pReader->StopsHere(pCtx) || !pReader->m_pHook)
        return;
    pReader->Guarded([&] { pReader->m_pHook->OnMarkup(static_cast<xmlParserCtxtPtr>(pCtx), markup); });
}

void CLibXmlReader::StartElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix, const xmlChar* pszUri,
                                 int nAttributes, const xmlChar** pAttributes)
{
    SetTagPosition(pCtx);
    // The push parser has no depth limit of its own; keep the one libxml2
    // applies everywhere else.
    if (++m_nDepth > xmlParserMaxDepth) {
        const std::string strMessage = "Excessive depth in document: " + std::to_string(xmlParserMaxDepth);
        Report(XML_ERR_FATAL, strMessage.c_str(), XML_ERR_INTERNAL_ERROR);
        return;
    }
    if (!m_pContentHandler)
        return;
    m_attributes.Assign(static_cast<xmlParserCtxtPtr>(pCtx), pAttributes, nAttributes);
    const std::string_view strLocalName = View(pszLocalName);
    m_pContentHandler->startElement(Uri(pszUri), strLocalName, QName(pszPrefix, strLocalName), m_attributes);
}

void CLibXmlReader::EndElement(void* pCtx, const xmlChar* pszLocalName, const xmlChar* pszPrefix, const xmlChar* pszUri)
{
    SetTagPosition(pCtx);
    --m_nDepth;
    if (!m_pContentHandler)
        return;
    const std::string_view strLocalName = View(pszLocalName);
    m_pContentHandler->endElement(Uri(pszUri), strLocalName, QName(pszPrefix, strLocalName));
}

std::string_view CLibXmlReader::QName(const xmlChar* pszPrefix, std::string_view strLocalName)
{
    if (!pszPrefix)
        return strLocalName;
    m_strQName.assign(reinterpret_cast<const char*>(pszPrefix));
    m_strQName.append(1, ':').append(strLocalName);
    return m_strQName;
}

// Most elements of a document share one namespace: its name, kept by the
// parser for the whole parse, is measured once.
std::string_view CLibXmlReader::Uri(const xmlChar* pszUri)
{
    if (!pszUri)
        return {};
    if (pszUri != m_pszLastUri) {
        m_pszLastUri = pszUri;
        m_strLastUri = View(pszUri);
    }
    return m_strLastUri;
}

// The parser starts a line at every line feed; the input may count lines
// its own way. In an encoding whose line feed is not the byte LF (EBCDIC)
// the parser counts lines the input does not have, so no position names a
// line past the input's last.
void CLibXmlReader::SetPosition(int nLine, int nColumn)
{
    if (m_bMapPositions)
        m_pInput->MapPosition(nLine, nColumn);
    m_locator.SetPosition(std::min(nLine, m_nInputLines), nColumn);
}

void CLibXmlReader::SetTagPosition(void* pCtx)
{
    if (InEntity(pCtx)) {
        SetReferencePosition();
        return;
    }
    const TAGPOS pos = TagStart(m_pCtxt->input);
    SetPosition(pos.nLine, pos.nColumn);
}

// libxml2 reads the replacement text of an entity in an input of its own,
// or in a parser of its own, and counts the lines of that text there.
bool CLibXmlReader::InEntity(void* pCtx) const
{
    return pCtx != m_pCtxt || m_pCtxt->inputNr > 1;
}

// The user needs the line of the entity reference in the document.
void CLibXmlReader::SetReferencePosition()
{
    const xmlParserInputPtr pDocument = m_pCtxt->inputTab[0];
    SetPosition(pDocument->line, pDocument->col);
}

// libxml2 reads the text of a declared entity in a parser of its own, which
// does not know whether the document has declarations it did not read.
xmlEntityPtr CLibXmlReader::OnEntity(void* pCtx, const xmlChar* pszName)
{
    const xmlParserCtxtPtr pDocument = ReaderOf(pCtx)->m_pCtxt;
    const xmlParserCtxtPtr pParser = static_cast<xmlParserCtxtPtr>(pCtx);
    if (pDocument && pParser != pDocument) {
        pParser->standalone = pDocument->standalone;
        pParser->hasExternalSubset = pDocument->hasExternalSubset;
        pParser->hasPErefs = pDocument->hasPErefs;
    }
    return xmlSAX2GetEntity(pCtx, pszName);
}

// An external parameter entity that is not read may declare any entity,
// yet libxml2 notes a parameter-entity reference only once it has read one.
xmlEntityPtr CLibXmlReader::OnParameterEntity(void* pCtx, const xmlChar* pszName)
{
    static_cast<xmlParserCtxtPtr>(pCtx)->hasPErefs = 1;
    return xmlSAX2GetParameterEntity(pCtx, pszName);
}

void CLibXmlReader::OnError(void* pCtx, xmlErrorPtr pError)
{
    pCtx = ParserOf(pCtx, pError);
    CLibXmlReader* pReader = ReaderOf(pCtx);
    if (pReader->m_bStopped || pError->level == XML_ERR_NONE)
        return;
    // A validity problem belongs to the tag the reader is at.
    const bool bUnreadDeclaration = IsUnreadDeclaration(*pError);
    if (pReader->m_pHook && (IsValidityProblem(*pError) || bUnreadDeclaration)) {
        pReader->Guarded([&] { pReader->m_pHook->OnValidityError(pReader->m_locator, *pError); });
        return;
    }
    if (pReader->m_pCtxt && pReader->InEntity(pCtx))
        pReader->SetReferencePosition();
    else
        pReader->SetPosition(pError->line, pError->int2);
    pReader->Report(bUnreadDeclaration ? XML_ERR_WARNING : pError->level, pError->message ? pError->message : "", pError->code);
    pReader->m_unreported = UNREPORTED();
}

void CLibXmlReader::Report(int nLevel, const char* pszMessage, int nCode)
{
    bool bStop = nLevel != XML_ERR_WARNING;
    if (bStop)
        m_bFailed = true;
    Guarded([&] {
        if (m_pHook)
            m_pHook->OnReport(nLevel, m_locator, pszMessage);
        if (!m_pErrorHandler)
            return;
        if (nLevel == XML_ERR_WARNING)
            m_pErrorHandler->ignorableWarning(m_locator, pszMessage, nCode);
        else if (nLevel == XML_ERR_ERROR)
            bStop = m_pErrorHandler->error(m_locator, pszMessage, nCode) != 0;
        else
            m_pErrorHandler->fatalError(m_locator, pszMessage, nCode);
    });
    if (bStop)
        Stop();
}

// The replacement text of an entity may be read by a parser of libxml2's
// own, which goes on after the document's parser has been stopped.
bool CLibXmlReader::StopsHere(void* pCtx)
{
    if (!m_bStopped)
        return false;
    if (pCtx != m_pCtxt)
        xmlStopParser(static_cast<xmlParserCtxtPtr>(pCtx));
    return true;
}

// xmlStopParser overwrites the parser's error number, which is why the
// first report is the one passed on and later ones are dropped.
void CLibXmlReader::Stop()
{
    m_bStopped = true;
    if (m_pCtxt)
        xmlStopParser(m_pCtxt);
}
