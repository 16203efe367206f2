#include "xml/CQuilletDoc.h"

#include "platform/CArchive.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"

#include <cerrno>
#include <cstring>

namespace {

std::string OpenFailure(const std::string& strPath, int nError)
{
    std::string strText = LoadResString(AFX_IDP_FAILED_TO_OPEN_DOC);
    strText.replace(strText.find("%1"), 2, strPath);
    strText.replace(strText.find("%2"), 2, std::strerror(nError));
    return strText;
}

} // namespace

CQuilletDoc::CQuilletDoc() : m_TextBuffer(this)
{
    m_lfEditor.lfWeight = 400;
    std::strcpy(m_lfEditor.lfFaceName, "Courier");
}

CQuilletDoc::~CQuilletDoc()
{
    m_TextBuffer.DiscardAll();
}

void CQuilletDoc::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
        return; // the buffer reads the file itself
    m_TextBuffer.WriteSavedText([&ar](const char* pch, size_t nLen) { return ar.Write(pch, nLen); });
}

void CQuilletDoc::DeleteContents()
{
    CDocument::DeleteContents();
    m_TextBuffer.DiscardAll();
}

bool CQuilletDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    return m_TextBuffer.CreateEmpty(LINEEND_CRLF);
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
    return true;
}
