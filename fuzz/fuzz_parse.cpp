// Loads arbitrary bytes into the document and parses them with the reader
// and handlers that Open uses. The element tree must hang together (every
// item reachable, parent and sibling links that agree, lines within the
// text), a failed parse must have a report, and a text libxml2's own
// whole-document parse rejects must never pass as well-formed.
#include "support/FuzzCheck.h"
#include "support/FuzzText.h"
#include "support/OffscreenApp.h"
#include "xml/CLibXmlReader.h"
#include "xml/CQuilletDoc.h"
#include "xml/CTextBufferSource.h"
#include "xml/CXmlContentHandler.h"
#include "xml/CXmlErrorHandler.h"

#include <libxml/parser.h>

#include <string>

namespace {

// Counts the reports on their way to the document's own handler, and
// checks that each names a line of the text.
class CCountingErrorHandler : public ISAXErrorHandler {
public:
    explicit CCountingErrorHandler(CQuilletDoc* pDoc) : m_pDoc(pDoc), m_handler(pDoc) {}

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
        FUZZ_CHECK(locator.getLineNumber() <= m_pDoc->m_TextBuffer.LineCount());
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

bool LibXmlAccepts(const std::string& strText)
{
    xmlDocPtr pDoc = xmlReadMemory(strText.data(), static_cast<int>(strText.size()), nullptr, nullptr, XML_PARSE_NONET);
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
    static CLibXmlReader s_reader;
    static CXmlContentHandler s_content(&s_doc);
    static CCountingErrorHandler s_errors(&s_doc);
    s_reader.putContentHandler(&s_content);
    s_reader.putErrorHandler(&s_errors);

    LoadFuzzText(s_doc.m_TextBuffer, std::string_view(reinterpret_cast<const char*>(pData), nSize));
    s_errors.m_nReports = 0;
    CTextBufferSource source(s_doc.m_TextBuffer);
    const bool bWellFormed = s_reader.parse(source);

    FUZZ_CHECK(bWellFormed || s_errors.m_nReports > 0);
    CheckTree(s_doc.m_ElementTree, s_doc.m_TextBuffer.LineCount());
    if (bWellFormed) {
        std::string strText;
        s_doc.m_TextBuffer.SavedText(strText);
        FUZZ_CHECK(LibXmlAccepts(strText));
    }
    return 0;
}
