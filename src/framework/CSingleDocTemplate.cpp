// The one document and its one main window, made on first use and reused by New
// and Open.

#include "framework/CSingleDocTemplate.h"

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CInputHold.h"
#include "res/StringTable.h"

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, DocFactory fnCreateDoc, FrameFactory fnCreateFrame)
    : m_nIDResource(nIDResource), m_fnCreateDoc(std::move(fnCreateDoc)), m_fnCreateFrame(std::move(fnCreateFrame))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAll();
}

std::string CSingleDocTemplate::GetDocString(DocStringIndex nIndex) const
{
    const char* psz = LoadResString(m_nIDResource);
    std::string str = psz ? psz : "";
    for (int i = 0; i < nIndex; ++i) {
        const size_t nPos = str.find('\n');
        if (nPos == std::string::npos)
            return {};
        str.erase(0, nPos + 1);
    }
    return str.substr(0, str.find('\n'));
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::string* pPath)
{
    if (CInputHold::HoldsEdits()) {
        CInputHold::AbandonThen(m_pFrame.get(), [this, strPath = pPath ? *pPath : std::string(), bOpen = pPath != nullptr] {
            OpenDocumentFile(bOpen ? &strPath : nullptr);
        });
        return nullptr;
    }
    const bool bCreated = !m_pDocument;
    if (bCreated) {
        if (!CreateDocumentAndFrame())
            return nullptr;
    } else if (!m_pDocument->SaveModified()) {
        return nullptr;
    }
    CDocument* pDoc = m_pDocument.get();
    m_bTextShown = false;
    const bool bDone = pPath ? OpenInto(pDoc, *pPath) : NewInto(pDoc);
    if (!bDone) {
        // An open the user abandoned at start-up leaves the window for an
        // empty document.
        if (bCreated && !pDoc->IsOpenCancelled())
            CloseAll();
        return nullptr;
    }
    // Views shown the text already keep the place the user has moved to.
    if (!m_bTextShown)
        m_pFrame->InitialUpdateFrame(pDoc);
    m_bTextShown = false;
    return pDoc;
}

void CSingleDocTemplate::ShowOpenedText(CDocument* pDoc)
{
    if (!m_pFrame)
        return;
    m_pFrame->InitialUpdateFrame(pDoc);
    m_pFrame->show();
    m_bTextShown = true;
}

CDocument* CSingleDocTemplate::OpenNewFile(const std::string& strPath)
{
    CDocument* pDoc = OpenDocumentFile(nullptr);
    if (pDoc)
        pDoc->OnNewFile(strPath);
    return pDoc;
}

bool CSingleDocTemplate::NewInto(CDocument* pDoc)
{
    SetDefaultTitle(pDoc);
    return pDoc->OnNewDocument();
}

bool CSingleDocTemplate::OpenInto(CDocument* pDoc, const std::string& strPath)
{
    const bool bWasModified = pDoc->IsModified();
    pDoc->SetModifiedFlag(false);
    pDoc->SetOpenCancelled(false);
    if (pDoc->OnOpenDocument(strPath)) {
        if (!m_bTextShown) // named when its text was shown
            pDoc->SetPathName(strPath);
        return true;
    }
    if (!pDoc->IsModified()) {
        // Nothing was touched: the previous text stays as it was.
        pDoc->SetModifiedFlag(bWasModified);
        return false;
    }
    // The previous text is gone: an empty new document takes its place.
    if (m_pFrame && NewInto(pDoc))
        m_pFrame->InitialUpdateFrame(pDoc);
    return false;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDoc) const
{
    std::string strTitle = GetDocString(docName);
    if (strTitle.empty())
        strTitle = LoadResString(AFX_IDS_UNTITLED);
    pDoc->SetTitle(strTitle);
}

bool CSingleDocTemplate::CreateDocumentAndFrame()
{
    m_pDocument = m_fnCreateDoc();
    m_pFrame = m_fnCreateFrame();
    if (m_pDocument && m_pFrame && m_pFrame->LoadFrame(m_nIDResource, m_pDocument.get()))
        return true;
    m_pFrame.reset();
    m_pDocument.reset();
    return false;
}

void CSingleDocTemplate::CloseAll()
{
    if (m_pDocument)
        m_pDocument->DeleteContents();
    m_pFrame.reset();
    m_pDocument.reset();
}
