// Loads arbitrary bytes into the document and parses them with the reader
// and handlers that Open uses. The element tree must hang together (every
// item reachable, parent and sibling links that agree, lines within the
// text), every tag must get the buffer line that holds it, a failed parse
// must have a report, and a text libxml2's own whole-document parse
// rejects must never pass as well-formed.
#include "support/FuzzCheck.h"
#include "support/FuzzText.h"
#include "support/OffscreenApp.h"
#include "xml/CLibXmlReader.h"
#include "xml/CMemoryInputSource.h"
#include "xml/CQuilletDoc.h"
#include "xml/CTextBufferSource.h"
#include "xml/CXmlContentHandler.h"
#include "xml/CXmlErrorHandler.h"
#include "xml/ISAXContentHandler.h"
#include "xml/ISAXLocator.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts the reports on their way to the document's own handler, and
// checks that each names a line of the text.
class CCountingErrorHandler : public ISAXErrorHandler {
public:
    explicit CCountingErrorHandler(CQuilletDoc* pDoc) : m_pDoc(pDoc), m_handler(pDoc->TextBuffer()) {}

    // A new input: no reports yet, none kept from the last one.
    void StartInput()
    {
        m_nReports = 0;
        m_handler.BeginReports(m_pDoc->TextBuffer());
    }

    int error(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override
    {
        ++m_nReports;
        CheckLine(locator);
        return m_handler.error(locator, strMessage, nErrorCode);
    }
    int fatalError(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override
    {
        ++m_nReports;
        CheckLine(locator);
        return m_handler.fatalError(locator, strMessage, nErrorCode);
    }
    int ignorableWarning(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) override
    {
        CheckLine(locator);
        return m_handler.ignorableWarning(locator, strMessage, nErrorCode);
    }

    int m_nReports = 0;

private:
    void CheckLine(const ISAXLocator& locator) const
    {
        FUZZ_CHECK(locator.getLineNumber() <= m_pDoc->TextBuffer().LineCount());
    }

    CQuilletDoc* m_pDoc;
    CXmlErrorHandler m_handler;
};

void CheckItem(const CElementTree& tree, HTREEITEM hItem, int nLines)
{
    FUZZ_CHECK(tree.GetItemData(hItem) >= 1 && tree.GetItemData(hItem) <= nLines);
    const HTREEITEM hChild = tree.GetChildItem(hItem);
    if (hChild) {
        FUZZ_CHECK(tree.GetParentItem(hChild) == hItem);
        FUZZ_CHECK(tree.GetPrevSiblingItem(hChild) == 0);
    }
    if (const HTREEITEM hNext = tree.GetNextSiblingItem(hItem)) {
        FUZZ_CHECK(tree.GetParentItem(hNext) == tree.GetParentItem(hItem));
        FUZZ_CHECK(tree.GetPrevSiblingItem(hNext) == hItem);
    }
}

// Walks the whole tree in document order.
void CheckTree(const CElementTree& tree, int nLines)
{
    size_t nReached = 0;
    HTREEITEM hItem = tree.GetRootItem();
    if (hItem)
        FUZZ_CHECK(tree.GetParentItem(hItem) == 0 && tree.GetPrevSiblingItem(hItem) == 0);
    while (hItem) {
        ++nReached;
        FUZZ_CHECK(nReached <= tree.GetCount());
        CheckItem(tree, hItem, nLines);
        if (const HTREEITEM hChild = tree.GetChildItem(hItem)) {
            hItem = hChild;
            continue;
        }
        while (hItem && !tree.GetNextSiblingItem(hItem))
            hItem = tree.GetParentItem(hItem);
        if (hItem)
            hItem = tree.GetNextSiblingItem(hItem);
    }
    FUZZ_CHECK(nReached == tree.GetCount());
}

// Notes the line of every start and end tag, on its way to the next
// handler when there is one.
class CTagLines : public ISAXContentHandler {
public:
    explicit CTagLines(ISAXContentHandler* pNext) : m_pNext(pNext) {}

    void putDocumentLocator(const ISAXLocator* pLocator) override
    {
        m_pLocator = pLocator;
        if (m_pNext)
            m_pNext->putDocumentLocator(pLocator);
    }
    void startDocument() override
    {
        m_vecLines.clear();
        if (m_pNext)
            m_pNext->startDocument();
    }
    void endDocument() override
    {
        if (m_pNext)
            m_pNext->endDocument();
    }
    void startElement(std::string_view strUri, std::string_view strLocal, std::string_view strQName,
                      const ISAXAttributes& attributes) override
    {
        m_vecLines.push_back(m_pLocator->getLineNumber());
        if (m_pNext)
            m_pNext->startElement(strUri, strLocal, strQName, attributes);
    }
    void endElement(std::string_view strUri, std::string_view strLocal, std::string_view strQName) override
    {
        m_vecLines.push_back(m_pLocator->getLineNumber());
        if (m_pNext)
            m_pNext->endElement(strUri, strLocal, strQName);
    }
    void endParse() override
    {
        if (m_pNext)
            m_pNext->endParse();
    }

    std::vector<int> m_vecLines;

private:
    ISAXContentHandler* m_pNext;
    const ISAXLocator* m_pLocator = nullptr;
};

// Whether libxml2 reads the bytes as UTF-8, where its line feeds are the
// text's LF bytes: no byte-order mark, UTF-16, UCS-4 or EBCDIC start, and
// no encoding declared.
bool ReadAsUtf8(const std::string& strText)
{
    const std::string strStart = strText.substr(0, 4);
    return strStart.find('\0') == std::string::npos && strStart.rfind("\xFE", 0) != 0
        && strStart.rfind("\xFF", 0) != 0 && strStart != "Lo\xA7\x94" && strText.find("encoding") == std::string::npos;
}

// The buffer's 1-based line for each of the parser's lines, from where the
// parser's line starts in the text, each line followed by its own line end:
// after an LF, or, when that byte is a part of a line end (the CR of LF CR),
// on the next line.
std::vector<int> BufferLinesOfParserLines(const CTextBuffer& buffer, const std::string& strText)
{
    std::vector<size_t> vecStarts;
    size_t nStart = 0;
    for (int i = 0; i < buffer.LineCount(); ++i) {
        vecStarts.push_back(nStart);
        nStart += static_cast<size_t>(buffer.LineLength(i)) + std::strlen(buffer.LineEndTextOf(i));
    }
    const auto lineAt = [&](size_t nByte) {
        const auto it = std::upper_bound(vecStarts.begin(), vecStarts.end(), nByte);
        const int i = static_cast<int>(it - vecStarts.begin()) - 1;
        const bool bInLineEnd = nByte >= vecStarts[i] + static_cast<size_t>(buffer.LineLength(i));
        return (bInLineEnd && i + 1 < buffer.LineCount() ? i + 1 : i) + 1;
    };
    std::vector<int> vecLines = {0, 1};
    for (size_t nFeed = strText.find('\n'); nFeed != std::string::npos; nFeed = strText.find('\n', nFeed + 1))
        vecLines.push_back(lineAt(nFeed + 1));
    return vecLines;
}

// Every tag's line in the buffer is the one holding the start of the
// parser's line for that tag, as a parse of the plain text counts them.
void CheckTagLines(const CTextBuffer& buffer, const std::string& strText, const std::vector<int>& vecTagLines)
{
    CTagLines plain(nullptr);
    CLibXmlReader reader;
    reader.putContentHandler(&plain);
    CMemoryInputSource input(strText);
    reader.parse(input);
    FUZZ_CHECK(plain.m_vecLines.size() == vecTagLines.size());
    const std::vector<int> vecBufferLines = BufferLinesOfParserLines(buffer, strText);
    for (size_t i = 0; i < vecTagLines.size(); ++i) {
        const int nParserLine = plain.m_vecLines[i];
        FUZZ_CHECK(nParserLine >= 1 && nParserLine < static_cast<int>(vecBufferLines.size()));
        FUZZ_CHECK(vecTagLines[i] == vecBufferLines[nParserLine]);
    }
}

// libxml2's own parse takes an entity that no declaration read names for a
// fatal error after a parameter-entity reference it did not read, and in
// the text of a declared entity; by XML, as the reader has it, a document
// with an external subset or parameter-entity references that is not
// standalone may name entities its unread declarations declare.
xmlParserCtxtPtr g_pDocumentParser = nullptr;

xmlEntityPtr GetParameterEntity(void* pCtx, const xmlChar* pszName)
{
    static_cast<xmlParserCtxtPtr>(pCtx)->hasPErefs = 1;
    return xmlSAX2GetParameterEntity(pCtx, pszName);
}

xmlEntityPtr GetEntity(void* pCtx, const xmlChar* pszName)
{
    const xmlParserCtxtPtr pParser = static_cast<xmlParserCtxtPtr>(pCtx);
    if (pParser != g_pDocumentParser) {
        pParser->standalone = g_pDocumentParser->standalone;
        pParser->hasExternalSubset = g_pDocumentParser->hasExternalSubset;
        pParser->hasPErefs = g_pDocumentParser->hasPErefs;
    }
    return xmlSAX2GetEntity(pCtx, pszName);
}

bool LibXmlAccepts(const std::string& strText)
{
    const xmlParserCtxtPtr pCtxt = xmlNewParserCtxt();
    FUZZ_CHECK(pCtxt != nullptr);
    pCtxt->sax->getEntity = GetEntity;
    pCtxt->sax->getParameterEntity = GetParameterEntity;
    g_pDocumentParser = pCtxt;
    xmlDocPtr pDoc =
        xmlCtxtReadMemory(pCtxt, strText.data(), static_cast<int>(strText.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlFreeParserCtxt(pCtxt);
    g_pDocumentParser = nullptr;
    if (!pDoc)
        return false;
    xmlFreeDoc(pDoc);
    return true;
}

void IgnoreError(void*, xmlErrorPtr) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartOffscreenApp(pArgc, pArgv);
    // libxml2's own parse reports nothing on the console.
    xmlSetStructuredErrorFunc(nullptr, IgnoreError);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CQuilletDoc s_doc;
    static CElementTree s_tree;
    static CLineDepthMap s_depths;
    static CLibXmlReader s_reader;
    static CXmlContentHandler s_content;
    static CTagLines s_tagLines(&s_content);
    static CCountingErrorHandler s_errors(&s_doc);
    s_reader.putContentHandler(&s_tagLines);
    s_reader.putErrorHandler(&s_errors);

    LoadFuzzText(s_doc.TextBuffer(), std::string_view(reinterpret_cast<const char*>(pData), nSize));
    s_content.SetTarget(s_tree, s_depths, s_doc.TextBuffer().LineCount());
    s_errors.StartInput();
    CTextBufferSource source(s_doc.TextBuffer());
    const bool bWellFormed = s_reader.parse(source);

    FUZZ_CHECK(bWellFormed || s_errors.m_nReports > 0);
    CheckTree(s_tree, s_doc.TextBuffer().LineCount());
    std::string strText;
    s_doc.TextBuffer().SavedText(strText);
    if (bWellFormed)
        FUZZ_CHECK(LibXmlAccepts(strText));
    // A decoded file's parse ignores its declared encoding, as a plain
    // parse of the same bytes cannot.
    if (ReadAsUtf8(strText) && !s_doc.TextBuffer().Encoding().IsConverted())
        CheckTagLines(s_doc.TextBuffer(), strText, s_tagLines.m_vecLines);
    return 0;
}
