#include "xml/CQuilletDoc.h"

#include "platform/CArchive.h"
#include "platform/CFilePath.h"
#include "platform/CFrameWnd.h"
#include "platform/CInputHold.h"
#include "platform/CPumpSlice.h"
#include "platform/CView.h"
#include "platform/CWaitCursor.h"
#include "platform/CWinApp.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "textbuffer/ContentHash.h"
#include "xml/CLibXmlReader.h"
#include "xml/CPacedInputSource.h"
#include "xml/CTextBufferSource.h"
#include "xml/CXmlContentHandler.h"
#include "xml/CXmlErrorHandler.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>
#include <sys/stat.h>

namespace {

// The file just saved as the next journal's original: its bytes are those
// whose hash the save took.
FILEIDENTITY SavedFile(const std::string& strPath, uint64_t nHash)
{
    FILEIDENTITY saved;
    struct stat st;
    if (stat(strPath.c_str(), &st) == 0) {
        saved.nSize = static_cast<uint64_t>(st.st_size);
        saved.nModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    saved.nHash = nHash;
    return saved;
}

std::string OpenFailure(const std::string& strPath, int nError)
{
    std::string strText = LoadResString(AFX_IDP_FAILED_TO_OPEN_DOC);
    strText.replace(strText.find("%1"), 2, strPath);
    strText.replace(strText.find("%2"), 2, std::strerror(nError));
    return strText;
}

// The tree pane waits for the whole tree, however the parse ends.
class CTreeRebuild {
public:
    explicit CTreeRebuild(CElementTree& tree) : m_tree(tree) { m_tree.BeginRebuild(); }
    ~CTreeRebuild() { m_tree.EndRebuild(); }
    CTreeRebuild(const CTreeRebuild&) = delete;
    CTreeRebuild& operator=(const CTreeRebuild&) = delete;

private:
    CElementTree& m_tree;
};

} // namespace

CQuilletDoc::CQuilletDoc() : m_TextBuffer(this)
{
    m_lfEditor.lfWeight = 400;
    std::strcpy(m_lfEditor.lfFaceName, "Courier");
    if (!CreateReader())
        MessageBoxWithTitle("Can't create SAX Reader!", "XML Error", MB_OK | MB_ICONERROR);
}

CQuilletDoc::~CQuilletDoc()
{
    m_TextBuffer.DiscardAll();
}

void CQuilletDoc::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
        return; // the buffer reads the file itself
    CContentHash hash;
    m_TextBuffer.WriteSavedText([&ar, &hash](const char* pch, size_t nLen) {
        hash.Add(pch, nLen);
        return ar.Write(pch, nLen);
    });
    m_nSavedHash = hash.Value();
}

void CQuilletDoc::DeleteContents()
{
    CDocument::DeleteContents();
    m_Recovery.Discard();
    m_TextBuffer.DiscardAll();
}

bool CQuilletDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    if (!m_TextBuffer.CreateEmpty(LINEEND_CRLF))
        return false;
    m_Recovery.Restart({}, {});
    m_ElementTree.DeleteAllItems();
    return true;
}

bool CQuilletDoc::OnOpenDocument(const std::string& strPath)
{
    if (!CDocument::OnOpenDocument(strPath))
        return false;
    if (!m_TextBuffer.LoadText(strPath.c_str(), LINEEND_DETECT)) {
        const int nError = errno;
        // The previous text is already gone; the caller puts an empty one
        // in its place. Say why, unlike a silent failure.
        SetModifiedFlag(true);
        AfxMessageBox(OpenFailure(strPath, nError), MB_OK | MB_ICONERROR);
        return false;
    }
    const std::string strFile = CFilePath::Absolute(strPath);
    if (!m_Recovery.OfferLeftovers(strFile))
        m_Recovery.Restart(strFile, m_TextBuffer.LoadedFile());
    // A malformed file still opens; its errors are reported.
    ParseDocument();
    UpdateAllViews(nullptr);
    return true;
}

bool CQuilletDoc::OnSaveDocument(const std::string& strPath)
{
    if (!CDocument::OnSaveDocument(strPath))
        return false;
    // Undo or redo away from the text just written marks the document
    // modified again.
    m_TextBuffer.MarkSaved();
    for (CView* pView : GetViews()) {
        if (CFrameWnd* pFrame = pView->GetParentFrame()) {
            pFrame->SetMessageText(strPath);
            break;
        }
    }
    m_TextBuffer.SetReadOnlyFlag(false);
    m_Recovery.Restart(CFilePath::Absolute(strPath), SavedFile(strPath, m_nSavedHash));
    return true;
}

// Parsing

bool CQuilletDoc::CreateReader()
{
    m_pContentHandler.reset();
    m_pErrorHandler.reset();
    try {
        m_pReader = std::make_unique<CLibXmlReader>();
        m_pContentHandler = std::make_unique<CXmlContentHandler>(this);
        m_pErrorHandler = std::make_unique<CXmlErrorHandler>(this);
    } catch (const std::bad_alloc&) {
        m_pReader.reset();
        return false;
    }
    m_pReader->putContentHandler(m_pContentHandler.get());
    m_pReader->putErrorHandler(m_pErrorHandler.get());
    return true;
}

// The parse gives the event loop a turn between pieces of the text, once a
// time slice, so that the window repaints; keys and clicks wait, so nothing
// edits the text or starts a command while it is read.
bool CQuilletDoc::ParseDocument()
{
    if (!m_pReader || m_ElementTree.IsRebuilding())
        return false;
    CWaitCursor wait;
    const CInputHold hold;
    const CPumpSlice slice;
    const CTreeRebuild rebuild(m_ElementTree);
    CTextBufferSource text(m_TextBuffer);
    CPacedInputSource input(text, [](size_t) { PumpMessages(); });
    return m_pReader->parse(input);
}

void CQuilletDoc::OnParseDocument()
{
    ParseDocument();
}

// The XML view is the document's one view of the text buffer.
CView* CQuilletDoc::FindXmlView() const
{
    for (CView* pView : GetViews()) {
        if (dynamic_cast<ITextBufferView*>(pView))
            return pView;
    }
    return nullptr;
}

int CQuilletDoc::XmlViewLineLength(int nLine) const
{
    return nLine >= 0 && nLine < m_TextBuffer.LineCount() ? m_TextBuffer.LineLength(nLine) : 0;
}

const CMDMAP* CQuilletDoc::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(ID_XML_PARSE, &CQuilletDoc::OnParseDocument),
    };
    static const CMDMAP s_map = {CDocument::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}
