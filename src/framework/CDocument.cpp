// The document's side of New, Open and Save, its title, modified flag and
// views.

#include "framework/CDocument.h"

#include "base/CPumpSlice.h"
#include "base/CSaveFile.h"
#include "framework/CArchive.h"
#include "framework/CFrameWnd.h"
#include "framework/CInputHold.h"
#include "framework/CSingleDocTemplate.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "platform/CFilePath.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a regular file without waiting (a FIFO would block until written
// to); 0, or the errno of the failure.
int OpenForReading(const std::string& strPath, QFile& file)
{
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st;
    int nError = 0;
    if (::fstat(fd, &st) != 0)
        nError = errno;
    else if (S_ISDIR(st.st_mode))
        nError = EISDIR;
    else if (!S_ISREG(st.st_mode))
        nError = EINVAL;
    if (nError != 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nError != 0 ? nError : EIO;
    }
    return 0;
}

// Whether this user may write the file, as the running program (effective
// ids); errno says why not.
bool MayWrite(const std::string& strPath)
{
    return ::faccessat(AT_FDCWD, strPath.c_str(), W_OK, AT_EACCESS) == 0;
}

bool Exists(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0;
}

std::string ReasonOf(const QFileDevice& file)
{
    return file.errorString().toStdString();
}

// Writes the document through a new file that then replaces the old one;
// the reason of a failure, or nothing. A big text takes seconds to write
// and make durable: the event loop gets its turns meanwhile, once a time
// slice, while keys, clicks, drops and closing wait, so that nothing edits
// the text as it is written.
std::string SaveThrough(CDocument& doc, const std::string& strPath)
{
    const CInputHold hold;
    const CPumpSlice slice;
    CSaveFile saveFile(strPath);
    QFile file;
    bool bUnsafe = false;
    const auto fnBeforeInPlace = [&doc, &bUnsafe] { return !(bUnsafe = !doc.OnBeforeSaveInPlace()); };
    if (!saveFile.Open(fnBeforeInPlace))
        return bUnsafe ? LoadResString(IDS_SAVE_IN_PLACE_UNSAFE) + std::string(std::strerror(errno)) : std::strerror(errno);
    if (!file.open(saveFile.Handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return std::strerror(errno);
    // A file written in place is incomplete once writing has begun.
    const std::string strIncomplete = saveFile.IsInPlace() ? LoadResString(IDS_SAVE_IN_PLACE_INCOMPLETE) : "";
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    if (ar.Failed() || !file.flush())
        return ReasonOf(file) + strIncomplete;
    file.close();
    if (!saveFile.Commit([] { PumpMessages(); }))
        return std::strerror(errno) + strIncomplete;
    return {};
}

} // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (CView* pView : m_listViews)
        pView->m_pDocument = nullptr;
}

void CDocument::SetPathName(const std::string& strPath, bool bAddToMRU)
{
    m_strPathName = CFilePath::Absolute(strPath);
    SetTitle(CFilePath::FileName(m_strPathName));
    if (bAddToMRU && CWinApp::Get())
        CWinApp::Get()->AddToRecentFileList(m_strPathName);
}

void CDocument::SetTitle(const std::string& strTitle)
{
    m_strTitle = strTitle;
    OnTitleChanged();
}

void CDocument::OnTitleChanged()
{
    for (CView* pView : m_listViews) {
        if (CFrameWnd* pFrame = pView->GetParentFrame()) {
            pFrame->OnUpdateFrameTitle();
            return;
        }
    }
}

void CDocument::AddView(CView* pView)
{
    m_listViews.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    const auto it = std::find(m_listViews.begin(), m_listViews.end(), pView);
    if (it == m_listViews.end())
        return;
    m_listViews.erase(it);
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, long lHint, void* pHint)
{
    for (CView* pView : m_listViews) {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& strPath)
{
    QFile file;
    const int nError = OpenForReading(strPath, file);
    if (nError != 0) {
        ReportOpenFailure(strPath, nError);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true); // the old text is gone until the new one is in
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(false);
    return true;
}

void CDocument::ReportOpenFailure(const std::string& strPath, int nError)
{
    // Reading refuses a FIFO or a device with EINVAL, which on its own
    // would not tell the user what is wrong.
    struct stat st;
    const bool bIrregular =
        nError == EINVAL && ::stat(strPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    const std::string strReason = bIrregular ? LoadResString(IDS_NOT_REGULAR_FILE) : std::strerror(nError);
    AfxMessageBox(FormatPrompt(AFX_IDP_FAILED_TO_OPEN_DOC, strPath, strReason), MB_OK | MB_ICONERROR);
}

void CDocument::OnNewFile(const std::string& strPath)
{
    SetPathName(strPath, false);
    SetTitle(FormatPrompt(IDS_NEW_FILE_TITLE, GetTitle()));
    SetMessageText(FormatPrompt(IDS_NEW_FILE_MESSAGE, GetPathName()));
}

void CDocument::ClearForOpen()
{
    DeleteContents();
    SetModifiedFlag(false);
}

void CDocument::ShowOpenedText(const std::string& strPath)
{
    SetPathName(strPath);
    CSingleDocTemplate* pTemplate = CWinApp::Get() ? CWinApp::Get()->GetDocTemplate() : nullptr;
    if (pTemplate && pTemplate->GetDocument() == this)
        pTemplate->ShowOpenedText(this);
    else
        UpdateAllViews(nullptr);
}

void CDocument::SetMessageText(const std::string& strText) const
{
    for (CView* pView : m_listViews) {
        if (CFrameWnd* pFrame = pView->GetParentFrame()) {
            pFrame->SetMessageText(strText);
            return;
        }
    }
}

bool CDocument::OnSaveDocument(const std::string& strPath)
{
    std::string strReason;
    // Replacing a file goes through a new file and a rename, which a
    // directory's rights allow even where the file's own forbid it.
    if (Exists(strPath) && !MayWrite(strPath))
        strReason = std::strerror(errno);
    else
        strReason = SaveThrough(*this, strPath);
    if (!strReason.empty()) {
        AfxMessageBox(FormatPrompt(AFX_IDP_FAILED_TO_SAVE_DOC, strPath, strReason), MB_OK | MB_ICONERROR);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const std::string strName = m_strPathName.empty() ? m_strTitle : m_strPathName;
    switch (AfxMessageBox(FormatPrompt(AFX_IDP_ASK_TO_SAVE, strName), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoSave(const std::string& strPath, bool bReplace)
{
    std::string strNewPath = strPath;
    if (strNewPath.empty()) {
        const CSingleDocTemplate* pTemplate = CWinApp::Get() ? CWinApp::Get()->GetDocTemplate() : nullptr;
        const std::string strFilter = pTemplate ? pTemplate->GetDocString(CSingleDocTemplate::filterName) : "";
        const std::string strExt = pTemplate ? pTemplate->GetDocString(CSingleDocTemplate::filterExt) : "";
        strNewPath = m_strPathName.empty() ? m_strTitle + strExt : m_strPathName;
        if (!DoPromptFileName(strNewPath, false, strFilter, strExt))
            return false;
    }
    if (!OnSaveDocument(strNewPath))
        return false;
    if (bReplace)
        SetPathName(strNewPath);
    return true;
}

bool CDocument::DoFileSave()
{
    // A file this user may not write is saved under another name.
    if (!m_strPathName.empty() && Exists(m_strPathName) && !MayWrite(m_strPathName))
        return DoSave({});
    return DoSave(m_strPathName);
}

const CMDMAP* CDocument::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(ID_FILE_SAVE, &CDocument::OnFileSave),
        OnCommand(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs),
    };
    static const CMDMAP s_map = {CCmdTarget::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave({});
}
