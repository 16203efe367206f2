// Keeping an exception from ending the program: the command fails alone and the
// user is told why.

#include "framework/CCommandGuard.h"

#include "framework/CCmdTarget.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CInputHold.h"
#include "framework/CWinApp.h"
#include "platform/Prompts.h"
#include "res/CommandKinds.h"
#include "res/StringTable.h"

#include <QCoreApplication>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {

bool s_bReportPending = false;

// Runs later through the main window, which hands it to the view that is
// active then, as it does for a command chosen in the menu.
void RunThroughMainWindow(UINT nID)
{
    if (CFrameWnd* pFrame = CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr)
        pFrame->ExecuteCommand(nID);
}

// While the text is read, a command that would change it waits for the end
// of the reading, and quitting abandons the reading first; true when it was
// kept so.
bool HoldsCommand(UINT nID)
{
    if (!CInputHold::HoldsEdits())
        return false;
    switch (KindOfCommand(nID)) {
    case CommandKind::Reads:
        return false;
    case CommandKind::Quits:
        CInputHold::AbandonThen(nullptr, [nID] { RunThroughMainWindow(nID); });
        return true;
    case CommandKind::Edits:
        CInputHold::DeferEdit(nullptr, [nID] { RunThroughMainWindow(nID); });
        return true;
    }
    return false;
}

} // namespace

CCommandGuard::CCommandGuard()
    : m_pDoc(CWinApp::Get() ? CWinApp::Get()->GetDocument() : nullptr), m_nMark(m_pDoc ? m_pDoc->CommandStart() : 0)
{
}

bool CCommandGuard::RunCommand(CCmdTarget& target, UINT nID)
{
    if (HoldsCommand(nID))
        return true;
    const CCommandGuard guard;
    try {
        return target.OnCmdMsg(nID, CN_COMMAND, nullptr);
    } catch (...) {
        guard.Abandon(std::current_exception(), true);
    }
    return true;
}

std::string CCommandGuard::ReasonOf(std::exception_ptr pException)
{
    try {
        std::rethrow_exception(pException);
    } catch (const std::bad_alloc&) {
        return LoadResString(IDS_NO_MEMORY);
    } catch (const std::length_error&) {
        return LoadResString(IDS_NO_MEMORY); // a size past what memory can hold
    } catch (const std::exception& e) {
        return e.what()[0] ? e.what() : LoadResString(IDS_COMMAND_FAILED);
    } catch (...) {
        return LoadResString(IDS_COMMAND_FAILED);
    }
}

// Giving the text back may itself run out of memory; the user hears of it.
void CCommandGuard::Abandon(std::exception_ptr pException, bool bReportNow) const
{
    std::string strReason = ReasonOf(pException);
    CDocument* pDoc = CWinApp::Get() ? CWinApp::Get()->GetDocument() : nullptr;
    if (pDoc && pDoc == m_pDoc) {
        bool bRolledBack = false;
        try {
            bRolledBack = pDoc->AbandonCommand(m_nMark);
        } catch (...) {
        }
        if (!bRolledBack)
            strReason += LoadResString(IDS_COMMAND_NOT_UNDONE);
    }
    if (bReportNow)
        AfxMessageBox(strReason, MB_OK | MB_ICONERROR);
    else
        ReportLater(strReason);
}

// One report at a time: a paint that keeps failing would otherwise stack
// message boxes.
void CCommandGuard::ReportLater(const std::string& strReason)
{
    if (s_bReportPending || !QCoreApplication::instance())
        return;
    s_bReportPending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [strReason] {
        AfxMessageBox(strReason, MB_OK | MB_ICONERROR);
        s_bReportPending = false;
    });
}
