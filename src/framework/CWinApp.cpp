// The application object: the command line, opening files, the recent file
// list, and the event loop's turns with their idle updates.

#include "framework/CWinApp.h"

#include "base/CPumpSlice.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CRecentFileList.h"
#include "framework/CSingleDocTemplate.h"
#include "framework/Profile.h"
#include "platform/Prompts.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cerrno>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries the program from its command line to its end: ParseCommandLine turns the arguments into
// a request, ProcessShellCommand carries it out through the document template, and Run hands
// control to Qt. Idle work starts from two places, the idle driver when the event loop is about to
// sleep and PumpMessages inside a long job, and both repeat OnIdle until it returns false. The
// file commands depend on the one document template and do nothing before AddDocTemplate. A quit
// event sets a flag that long loops learn of through PumpMessages.
const QEvent::Type s_nIdleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Runs the application's idle work once the event loop has handled what
// was waiting and is about to sleep. Painting and the idle work's own
// events do not count as activity, so idle passes never feed each other.
class CIdleDriver : public QObject {
public:
    explicit CIdleDriver(CWinApp* pApp) : m_pApp(pApp)
    {
        // A filter on the application object sees the events of all objects in the main thread, so
        // input to whichever window counts as activity.
        qApp->installEventFilter(this);
        if (QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance())
            connect(pDispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleDriver::OnAboutToBlock);
    }

    void RunIdle()
    {
        // While this is set, events that the idle work itself causes do not mark new work as
        // pending.
        m_bInIdle = true;
        for (long lCount = 0; m_pApp->OnIdle(lCount); ++lCount) {
        }
        m_bInIdle = false;
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::Quit:
            // The event still goes on to its receiver; the flag is for loops that run outside the
            // main event loop's control.
            m_pApp->RequestQuit();
            break;
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            break;
        default:
            // The idle event passes through this filter before event() starts the idle work, when
            // m_bInIdle is still false, so its type is excluded by name. Otherwise each pass would
            // ask for the next and the program would never rest.
            if (!m_bInIdle && pEvent->type() != s_nIdleEvent)
                m_bPending = true;
            break;
        }
        return QObject::eventFilter(pObject, pEvent);
    }

    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() != s_nIdleEvent)
            return QObject::event(pEvent);
        m_bPosted = false;
        RunIdle();
        return true;
    }

private:
    void OnAboutToBlock()
    {
        // At most one idle event is in the queue at a time, and none is posted if nothing has
        // happened since the last one.
        if (!m_bPending || m_bPosted)
            return;
        m_bPending = false;
        m_bPosted = true;
        // Posted rather than run on the spot: the new event keeps the dispatcher from sleeping,
        // and its low priority lets waiting input go first.
        QCoreApplication::postEvent(this, new QEvent(s_nIdleEvent), Qt::LowEventPriority);
    }

    CWinApp* m_pApp;
    // Starts out true so that the first time the loop is about to sleep brings an idle pass.
    bool m_bPending = true;
    bool m_bPosted = false;
    bool m_bInIdle = false;
};

} // namespace

CWinApp* CWinApp::s_pApp = nullptr;

CWinApp::CWinApp() : m_pIdleDriver(std::make_unique<CIdleDriver>(this))
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    // Released while s_pApp and the other members still exist, so code that runs as the template
    // goes can reach the application. GetMainWnd and GetDocument already return null by then,
    // because reset clears the pointer before it deletes.
    m_pDocTemplate.reset();
    if (s_pApp == this)
        s_pApp = nullptr;
}

int CWinApp::Run()
{
    return QApplication::exec();
}

bool CWinApp::OnIdle(long lCount)
{
    // The command states are refreshed in the first pass only. An override that returns true is
    // called again with 1, 2 and so on, and those passes skip the refresh.
    if (lCount == 0) {
        if (CFrameWnd* pFrame = GetMainWnd())
            pFrame->OnIdleUpdateCmdUI();
    }
    return false;
}

CFrameWnd* CWinApp::GetMainWnd() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetFrame() : nullptr;
}

CDocument* CWinApp::GetDocument() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetDocument() : nullptr;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> pTemplate)
{
    m_pDocTemplate = std::move(pTemplate);
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    m_pRecentFileList = std::make_unique<CRecentFileList>("Recent File List", "File%d", nMaxMRU);
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(const std::string& strPath)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(strPath);
    m_pRecentFileList->WriteList();
}

void CWinApp::ParseCommandLine(const std::vector<std::string>& arrArgs, CCommandLineInfo& info)
{
    bool bOptions = true;
    for (const std::string& strArg : arrArgs) {
        // After "--" a leading dash no longer marks an option: "-- -x" opens the file "-x". A lone
        // "-" counts as a file name anywhere.
        if (bOptions && strArg == "--") {
            bOptions = false;
        } else if (bOptions && strArg == "--help") {
            // Returning here skips the BadUsage step at the end, so "--wrong --help" still shows
            // the help although m_strError has been filled.
            info.m_nShellCommand = CCommandLineInfo::ShowHelp;
            return;
        } else if (bOptions && strArg == "--version") {
            info.m_nShellCommand = CCommandLineInfo::ShowVersion;
            return;
        } else if (bOptions && strArg.size() > 1 && strArg[0] == '-') {
            // The first error is the one kept; later ones do not replace it.
            if (info.m_strError.empty())
                info.m_strError = FormatPrompt(IDS_CMDLINE_UNKNOWN_OPTION, strArg);
        } else if (!info.m_strFileName.empty()) {
            if (info.m_strError.empty())
                info.m_strError = FormatPrompt(IDS_CMDLINE_EXTRA_FILE, strArg);
        } else {
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
            info.m_strFileName = strArg;
        }
    }
    if (!info.m_strError.empty())
        info.m_nShellCommand = CCommandLineInfo::BadUsage;
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    if (!m_pDocTemplate)
        return false;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        struct stat st;
        // Only a missing file takes this way. If stat fails for another reason, such as a
        // directory that may not be searched, the ordinary open below deals with it.
        if (::stat(info.m_strFileName.c_str(), &st) != 0 && errno == ENOENT)
            return m_pDocTemplate->OpenNewFile(info.m_strFileName) != nullptr;
        if (OpenDocumentFile(info.m_strFileName))
            return true;
        // Still there after a failed open: the user abandoned it.
        if (!GetDocument())
            return false;
    }
    // FileOpen gets this far only when its open failed but left a document, and then a new
    // document is started. Help, version and bad usage are refused here.
    if (info.m_nShellCommand != CCommandLineInfo::FileNew && info.m_nShellCommand != CCommandLineInfo::FileOpen)
        return false;
    OnFileNew();
    return GetDocument() != nullptr;
}

CDocument* CWinApp::OpenDocumentFile(const std::string& strPath)
{
    return m_pDocTemplate ? m_pDocTemplate->OpenDocumentFile(&strPath) : nullptr;
}

bool CWinApp::SaveAllModified()
{
    CDocument* pDoc = GetDocument();
    // With no document there is nothing to save, which counts as success.
    return !pDoc || pDoc->SaveModified();
}

void CWinApp::RequestQuit()
{
    m_bQuitRequested = true;
}

const CMDMAP* CWinApp::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(ID_FILE_NEW, &CWinApp::OnFileNew),
        OnCommand(ID_FILE_OPEN, &CWinApp::OnFileOpen),
        OnCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile),
        OnCommand(ID_APP_EXIT, &CWinApp::OnAppExit),
        OnCommand(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup),
    };
    static const CMDMAP s_map = {CCmdTarget::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CWinApp::OnFileNew()
{
    // A null path asks the template for a new document instead of a file.
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    if (!m_pDocTemplate)
        return;
    const CDocument* pDoc = GetDocument();
    // Passed to the prompt holding the current document's path, or empty without a document, and
    // read back as the user's choice.
    std::string strPath = pDoc ? pDoc->GetPathName() : std::string();
    if (DoPromptFileName(strPath, true, m_pDocTemplate->GetDocString(CSingleDocTemplate::filterName),
                         m_pDocTemplate->GetDocString(CSingleDocTemplate::filterExt)))
        OpenDocumentFile(strPath);
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    // The first id gives index 0, the next 1. The id range may be longer than the list, hence the
    // size test.
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FIRST);
    if (!m_pRecentFileList || nIndex >= m_pRecentFileList->GetSize())
        return;
    // A copy, since the path is needed again after the open, which may have changed the list.
    const std::string strPath = (*m_pRecentFileList)[nIndex];
    // An entry whose file has gone is dropped; a cancelled prompt keeps it.
    if (!OpenDocumentFile(strPath) && access(strPath.c_str(), R_OK) != 0) {
        // A file that exists but cannot be read is dropped as well, since the test is for read
        // access.
        m_pRecentFileList->Remove(nIndex);
        m_pRecentFileList->WriteList();
    }
}

void CWinApp::OnAppExit()
{
    // Closing the window, rather than ending the event loop, lets the frame's close handling still
    // refuse.
    if (CFrameWnd* pFrame = GetMainWnd())
        pFrame->close();
}

QPrinter& CWinApp::GetPrinter()
{
    // Made at first use and then kept, so the reference stays valid as long as the application
    // object and settings carry over between jobs.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

// The platform has no dialog of its own for choosing a printer without
// printing, so the Print dialog serves, asking for no pages and printing
// nothing; what it sets stays on the printer for the next job.
void CWinApp::OnFilePrintSetup()
{
    QPrintDialog dlg(&GetPrinter(), GetMainWnd());
    dlg.setWindowTitle(QStringLiteral("Print Setup"));
    // setOptions replaces the whole set, so the choices not named here, such as a page range or
    // selection, are switched off.
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* pButtons = dlg.findChild<QDialogButtonBox*>()) {
        if (QPushButton* pOk = pButtons->button(QDialogButtonBox::Ok))
            pOk->setText(QStringLiteral("OK"));
    }
    DoModal(dlg);
}

bool PumpMessages()
{
    CWinApp* pApp = CWinApp::Get();
    // Between slices nothing is handled; the answer is just the quit flag, which makes frequent
    // calls cheap.
    if (!CPumpSlice::IsPumpDue())
        return !pApp || !pApp->IsQuitRequested();
    // Handlers of all kinds can run inside this call, so a caller must expect state outside its
    // own loop to have changed.
    QCoreApplication::processEvents();
    NoteProfileMayHaveChanged();
    if (pApp && !pApp->IsQuitRequested()) {
        // processEvents returns without sleeping, so the idle driver gets no signal from it and
        // the idle work is run by hand. It is skipped once quitting has been asked for.
        for (long lCount = 0; pApp->OnIdle(lCount); ++lCount) {
        }
    }
    // The slice starts after the events and idle work, so their time is not taken from the job's
    // next share.
    CPumpSlice::StartSlice();
    return !pApp || !pApp->IsQuitRequested();
}
