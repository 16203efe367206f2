// The base of every view: its document and frame, its key table, posted
// messages, and the print and preview commands.

#include "framework/CView.h"


#include "framework/CAccelTable.h"
#include "framework/CCmdUI.h"
#include "framework/CCommandGuard.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CPrintJob.h"
#include "framework/CPrintPreview.h"
#include "framework/CSplitterWnd.h"
#include "framework/CWinApp.h"
#include "platform/CPrintInfo.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QWidget>

#include <iterator>

namespace {

// Supplies the behaviour that concrete views inherit. A command tries the view's own map and then
// the document's; a key found in the view's table runs as such a command; a posted message travels
// as a Qt event to a private sink object, which hands it back to the view. Printing asks
// OnPreparePrinting first and then leaves the pages to CPrintJob, which works on the application's
// shared printer.
const QEvent::Type s_nPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries a posted message through the event queue; a message that is
// never delivered is freed with the event.
class CPostedMessageEvent : public QEvent {
public:
    explicit CPostedMessageEvent(std::unique_ptr<CPostedMessage> pMessage)
        : QEvent(s_nPostedMessageEvent), m_pMessage(std::move(pMessage))
    {
    }
    std::unique_ptr<CPostedMessage> m_pMessage;
};

// Receives posted events on behalf of the view that owns it. Qt drops the events still queued for
// a QObject when that object is destroyed, which is how pending messages end with the view.
class CMessageSink : public QObject {
public:
    explicit CMessageSink(CView* pView) : m_pView(pView) {}

    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() != s_nPostedMessageEvent)
            return QObject::event(pEvent);
        // Moved out of the event, so the handler owns the message and may keep it after Qt has
        // deleted the event.
        m_pView->OnPostedMessage(std::move(static_cast<CPostedMessageEvent*>(pEvent)->m_pMessage));
        return true;
    }

private:
    CView* m_pView;
};

} // namespace

CView::CView() : m_pMessageSink(std::make_unique<CMessageSink>(this)) {}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame()
{
    QWidget* pWidget = GetWidget();
    // window() is the top-level widget, so the result is also null while the view's widget sits in
    // some window other than a CFrameWnd.
    return pWidget ? qobject_cast<CFrameWnd*>(pWidget->window()) : nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, void*)
{
    if (QWidget* pWidget = GetWidget())
        pWidget->update();
}

void CView::OnActivateView(bool, CView*, CView*) {}

bool CView::OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI)
{
    // An update request takes the same path as the command itself, so the object that would run a
    // command is also the one that decides its state.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}

void CView::LoadKeyTable(UINT nIDResource)
{
    m_pKeyTable = std::make_unique<CAccelTable>(nIDResource);
}

bool CView::TranslateKey(QKeyEvent* pEvent)
{
    if (!m_pKeyTable)
        return false;
    const UINT nCmd = m_pKeyTable->Lookup(pEvent);
    if (nCmd == 0)
        return false;
    pEvent->accept();
    // One key stroke can arrive twice, first as a ShortcutOverride. Accepting that makes Qt send
    // the key on as a KeyPress instead of triggering a shortcut, and only the KeyPress runs the
    // command, so it runs once.
    if (pEvent->type() != QEvent::KeyPress)
        return true;
    // As if the command came from the view's own window: the view and its
    // document see it, unless its update handler disables it.
    CCmdUI state(nCmd, CCmdUI::COMMAND_CHECK);
    state.DoUpdate(this);
    if (state.IsEnabled())
        CCommandGuard::RunCommand(*this, nCmd);
    // True even when the command was disabled: the key belongs to the table and must not go on to
    // be taken as ordinary input.
    return true;
}

void CView::PostMessage(std::unique_ptr<CPostedMessage> pMessage)
{
    // The event queue takes ownership of the event. The call returns at once, and the handler runs
    // in a later turn of the event loop.
    QCoreApplication::postEvent(m_pMessageSink.get(), new CPostedMessageEvent(std::move(pMessage)));
}

void CView::OnPostedMessage(std::unique_ptr<CPostedMessage>) {}

const CMDMAP* CView::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommandRange(ID_NEXT_PANE, ID_PREV_PANE, &CView::OnNextPaneCmd),
    };
    static const CMDMAP s_map = {CCmdTarget::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CView::OnNextPaneCmd(UINT nID)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->GetSplitter())
        pFrame->GetSplitter()->ActivateNext(nID == ID_PREV_PANE);
}

bool CView::OnPreparePrinting()
{
    return DoPreparePrinting();
}

void CView::OnBeginPrinting(CDC&, CPrintInfo&) {}

void CView::OnPrepareDC(CDC&, CPrintInfo* pInfo)
{
    // Page 1 sets the flag to true and page 2 sets it to false, which ends the default job; a view
    // with more pages overrides this.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

void CView::OnPrint(CDC&, CPrintInfo&) {}

void CView::OnEndPrinting(CDC&, CPrintInfo&) {}

bool CView::DoPreparePrinting()
{
    // The dialog edits the application's printer itself, so what the user picks is already in
    // place when OnFilePrint builds its job.
    QPrintDialog dlg(&CWinApp::Get()->GetPrinter(), GetParentFrame());
    // Pages are counted only while printing, and there is no selection
    // to print.
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return ::DoModal(dlg) == QDialog::Accepted;
}

void CView::OnFilePrint()
{
    // The application is tested first because the default OnPreparePrinting uses it without a test
    // of its own.
    if (!CWinApp::Get() || !OnPreparePrinting())
        return;
    CPrintJob job(*this, CWinApp::Get()->GetPrinter());
    if (!job.Run())
        AfxMessageBox(job.Failure(), MB_OK | MB_ICONERROR);
}

void CView::OnFilePrintPreview()
{
    if (!CWinApp::Get())
        return;
    CPrintPreview preview(*this, CWinApp::Get()->GetPrinter());
    preview.DoModal(GetParentFrame());
}
