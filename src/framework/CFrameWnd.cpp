// The frame window: its bars and panes, and the routing of commands from the
// active view outwards.

#include "framework/CFrameWnd.h"


#include "framework/CAccelTable.h"
#include "framework/CCmdUI.h"
#include "framework/CCommandGuard.h"
#include "framework/CDocument.h"
#include "framework/CRecentFileList.h"
#include "framework/CSplitterWnd.h"
#include "framework/CStatusBar.h"
#include "framework/CToolBar.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "platform/CFilePath.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"

#include <QTimer>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QUrl>

#include <iterator>

namespace {

// An action without data gives 0, since an invalid QVariant converts to 0; UpdateMenu takes 0 as
// "no command" and passes such an action over.
UINT CommandOf(const QAction* pAction)
{
    return pAction->data().toUInt();
}

// The first local file among dropped URLs, or an empty string.
std::string DroppedFile(const QMimeData* pData)
{
    if (!pData->hasUrls())
        return {};
    // Web links are passed over, and when several files are dropped only the first local one
    // counts.
    for (const QUrl& url : pData->urls()) {
        if (url.isLocalFile())
            return CFilePath::FromUrl(url);
    }
    return {};
}

} // namespace

CFrameWnd::CFrameWnd()
{
    // Without this Qt sends the window no drag or drop events.
    setAcceptDrops(true);
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillet.svg")));
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* pNow) { OnFocusChanged(pNow); });
}

CFrameWnd::~CFrameWnd()
{
    // Cut before the panes go: deleting them can move the focus, and OnFocusChanged would then
    // search a splitter that is half destroyed. Deleting the splitter here, not leaving it to
    // QWidget's own child cleanup, also lets the panes go while the frame's members still exist.
    disconnect(m_focusConnection);
    m_pActiveView = nullptr;
    delete m_pSplitter;
}

// The resource ID is stored first because OnCreate reads it for the menus and the key table. When
// OnCreate fails, no panes are made.
bool CFrameWnd::LoadFrame(UINT nIDResource, CDocument* pDoc)
{
    m_nIDResource = nIDResource;
    return OnCreate() && OnCreateClient(pDoc);
}

bool CFrameWnd::OnCreate()
{
    if (!CreateMenuBar(m_nIDResource))
        return false;
    CreateShortcuts(m_nIDResource);
    return true;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc)
{
    // The initial view is chosen only once, so a later New or Open keeps the pane the user was in.
    // It must be active before the caption is set, because OnUpdateFrameTitle finds the document
    // through the active view.
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        SetActiveView(GetInitialView());
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    for (CView* pView : pDoc->GetViews())
        pView->OnInitialUpdate();
    OnUpdateFrameTitle();
}

CView* CFrameWnd::GetInitialView() const
{
    return m_pSplitter && m_pSplitter->GetColumnCount() > 0 ? m_pSplitter->GetPane(0) : nullptr;
}

void CFrameWnd::SetActiveView(CView* pView, bool bNotify)
{
    // The new view is stored before either view is told, so a handler that asks for the active
    // view gets the new one. The view losing its place hears first. Setting the same view again
    // notifies nobody but still brings the focus back to it.
    CView* pOld = m_pActiveView;
    m_pActiveView = pView;
    if (pView != pOld && bNotify) {
        if (pOld)
            pOld->OnActivateView(false, pView, pOld);
        if (pView)
            pView->OnActivateView(true, pView, pOld);
    }
    // The focus follows; its change notice then finds the view active already.
    if (pView && pView->GetWidget() && !pView->GetWidget()->hasFocus())
        pView->GetWidget()->setFocus(Qt::OtherFocusReason);
}

void CFrameWnd::OnFocusChanged(QWidget* pNow)
{
    // pNow is null when no widget has the focus, and belongs to another window while a dialog is
    // open. The active view stays as it was in both cases, so commands keep going to it.
    if (!pNow || pNow->window() != this || !m_pSplitter)
        return;
    if (CView* pView = m_pSplitter->PaneOf(pNow))
        SetActiveView(pView);
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI)
{
    // The first target that handles the command ends the search, so a view can take over a command
    // that the frame or the application handles too.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pCmdUI))
        return true;
    if (CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI))
        return true;
    return CWinApp::Get() && CWinApp::Get()->OnCmdMsg(nID, nCode, pCmdUI);
}

bool CFrameWnd::ExecuteCommand(UINT nID)
{
    // The state is asked anew just before running, since what the user triggered may be out of
    // date: the actions made by CreateShortcuts are never greyed, and menu items are refreshed
    // only as their menu opens.
    CCmdUI state(nID, CCmdUI::COMMAND_CHECK);
    state.DoUpdate(this);
    return state.IsEnabled() && CCommandGuard::RunCommand(*this, nID);
}

void CFrameWnd::SetMessageText(const std::string& strText)
{
    // Marks the pane as holding a message, not a prompt, so that the empty status tip sent when
    // the mouse leaves an item does not wipe it out.
    m_bPromptShown = false;
    if (m_pStatusBar) {
        m_pStatusBar->SetPaneText(0, strText);
        m_pStatusBar->AnnounceMessage();
    }
}

std::string CFrameWnd::GetMessageText() const
{
    return m_pStatusBar ? m_pStatusBar->GetPaneText(0) : std::string();
}

std::string CFrameWnd::GetMessageString(UINT nID) const
{
    const char* psz = LoadResString(nID);
    if (!psz)
        return {};
    const std::string str(psz);
    // "Save the file\nSave" gives "Save the file". Without a line feed, find returns npos and the
    // whole string is kept.
    return str.substr(0, str.find('\n'));
}

void CFrameWnd::OnUpdateFrameTitle()
{
    const CDocument* pDoc = GetActiveDocument();
    const std::string strApp = LoadResString(AFX_IDS_APP_TITLE);
    setWindowTitle(CFilePath::Display(pDoc ? pDoc->GetTitle() + " - " + strApp : strApp));
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_pToolBar && !m_pToolBar->isHidden())
        m_pToolBar->OnUpdateCmdUI(this);
    if (m_pStatusBar && !m_pStatusBar->isHidden())
        m_pStatusBar->OnUpdateCmdUI(this);
}

bool CFrameWnd::CreateMenuBar(UINT nIDResource)
{
    const CResTable<MENUENTRY> table = LoadMenuTable(nIDResource);
    if (table.empty())
        return false;
    for (const MENUENTRY* pEntry = table.begin(); pEntry != table.end(); ++pEntry) {
        QMenu* pMenu = menuBar()->addMenu(QString::fromUtf8(pEntry->pszText));
        // The increment steps from the pop-up's own entry to its first item. FillMenu moves pEntry
        // by reference to the matching MF_END, from where the loop's increment reaches the next
        // top-level pop-up.
        FillMenu(pMenu, ++pEntry, true);
    }
    return true;
}

// Adds the entries that follow a pop-up to pMenu; pEntry ends on the
// pop-up's MF_END.
void CFrameWnd::FillMenu(QMenu* pMenu, const MENUENTRY*& pEntry, bool bBar)
{
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { UpdateMenu(pMenu); });
    // MF_END is the only thing that stops this loop, so every pop-up in a menu table must have its
    // own, nested ones included.
    for (; pEntry->nKind != MF_END; ++pEntry) {
        switch (pEntry->nKind) {
        case MF_SEPARATOR:
            pMenu->addSeparator();
            break;
        case MF_POPUP: {
            QMenu* pSub = pMenu->addMenu(QString::fromUtf8(pEntry->pszText));
            // The nested call returns on the inner MF_END; the loop then steps past it and goes on
            // with the outer pop-up's items.
            FillMenu(pSub, ++pEntry, bBar);
            break;
        }
        default:
            if (bBar) {
                QAction* pAction = MenuAction(pEntry->nID, pEntry->pszText);
                pMenu->addAction(pAction);
                if (pEntry->nID == ID_FILE_MRU_FILE1)
                    m_pRecentFileMenu = pMenu;
            } else {
                // A context menu's actions belong to the menu and vanish with it. They are not
                // connected to ExecuteCommand, because TrackPopupMenu runs the chosen command
                // itself; connecting them would run it twice.
                QAction* pAction = pMenu->addAction(QString::fromUtf8(pEntry->pszText));
                pAction->setData(pEntry->nID);
            }
            break;
        }
    }
}

// The menu-bar action of a command, made on first use and shared with the
// toolbar; it carries the command's prompt as its status tip.
QAction* CFrameWnd::MenuAction(UINT nID, const char* pszText)
{
    // The reference points at the map's slot, which operator[] creates as null, so the assignment
    // below also stores the action. The first caller's text stays; pszText is ignored on later
    // calls.
    QAction*& pAction = m_mapMenuActions[nID];
    if (pAction)
        return pAction;
    pAction = new QAction(QString::fromUtf8(pszText), this);
    pAction->setData(nID);
    pAction->setStatusTip(QString::fromStdString(GetMessageString(nID)));
    connect(pAction, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
    return pAction;
}

QAction* CFrameWnd::FindMenuAction(UINT nID) const
{
    const auto it = m_mapMenuActions.find(nID);
    return it != m_mapMenuActions.end() ? it->second : nullptr;
}

void CFrameWnd::UpdateMenu(QMenu* pMenu)
{
    // Rebuilt before the loop, so that the new items get their state in the same pass.
    if (pMenu == m_pRecentFileMenu)
        UpdateRecentFileItems(pMenu);
    for (QAction* pAction : pMenu->actions()) {
        const UINT nID = CommandOf(pAction);
        if (nID == 0 || pAction->isSeparator() || pAction->menu() || !pAction->isVisible())
            continue;
        CCmdUI state(nID, CCmdUI::MENU_ITEM);
        state.DoUpdate(this);
        pAction->setEnabled(state.IsEnabled());
        if (state.HasCheck()) {
            // An item becomes checkable only once its update handler has set a check. setChecked
            // does not emit triggered, so refreshing the mark runs no command.
            pAction->setCheckable(true);
            pAction->setChecked(state.GetCheck() != 0);
        }
        if (state.HasText())
            pAction->setText(QString::fromStdString(state.GetText()));
    }
}

// The recent files stand in place of the "Recent File" item, which stays,
// greyed, only while the list is empty.
void CFrameWnd::UpdateRecentFileItems(QMenu* pMenu)
{
    // Deleting a QAction also takes it out of its menu; the vector is then cleared so that no dead
    // pointer is deleted next time.
    for (QAction* pAction : m_arrRecentFileItems)
        delete pAction;
    m_arrRecentFileItems.clear();
    // Never null here: UpdateMenu calls this only for m_pRecentFileMenu, which FillMenu sets after
    // making this very action.
    QAction* pPlace = FindMenuAction(ID_FILE_MRU_FILE1);
    const CRecentFileList* pList = CWinApp::Get() ? CWinApp::Get()->GetRecentFileList() : nullptr;
    const int nCount = pList ? pList->GetSize() : 0;
    pPlace->setVisible(nCount == 0);
    pPlace->setEnabled(false);
    for (int i = 0; i < nCount; ++i) {
        // File i has the command ID_FILE_MRU_FILE1 + i, so the third file (i = 2) runs
        // ID_FILE_MRU_FILE1 + 2. The IDs after the first must therefore stay consecutive.
        const UINT nID = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        auto* pItem = new QAction(CFilePath::Display(pList->GetMenuText(i)), pMenu);
        pItem->setData(nID);
        pItem->setStatusTip(QString::fromStdString(GetMessageString(nID)));
        connect(pItem, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
        // Each item goes directly before the hidden place holder, and so after the ones already
        // inserted, which keeps the list's order.
        pMenu->insertAction(pPlace, pItem);
        m_arrRecentFileItems.push_back(pItem);
    }
}

void CFrameWnd::CreateShortcuts(UINT nIDResource)
{
    const CAccelTable table(nIDResource);
    for (UINT nCmd : table.Commands()) {
        // One action carries all keys of a command. It is separate from the menu's action, so a
        // menu item greyed when its menu was last open does not block the key.
        auto* pAction = new QAction(this);
        pAction->setShortcuts(table.KeysOf(nCmd));
        pAction->setShortcutContext(Qt::WindowShortcut);
        connect(pAction, &QAction::triggered, this, [this, nCmd] { ExecuteCommand(nCmd); });
        // A shortcut works only once its action has been added to a widget.
        addAction(pAction);
    }
}

bool CFrameWnd::CreateToolBar(UINT nIDResource)
{
    m_pToolBar = new CToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    return m_pToolBar->LoadToolBar(nIDResource, [this](UINT nID) {
        const char* psz = LoadResString(nID);
        const std::string str = psz ? psz : "";
        // Takes the part after the line feed: "Save the file\nSave" gives "Save". Without a line
        // feed, npos + 1 wraps to 0 and the whole string is used. The text matters only for
        // commands that have no menu action yet.
        return MenuAction(nID, str.substr(str.find('\n') + 1).c_str());
    });
}

bool CFrameWnd::CreateStatusBar(const UINT* pIndicators, int nCount)
{
    m_pStatusBar = new CStatusBar(this);
    setStatusBar(m_pStatusBar);
    m_pStatusBar->SetIndicators(pIndicators, nCount);
    return true;
}

void CFrameWnd::TrackPopupMenu(UINT nIDResource, int nSubMenu, CPoint ptScreen)
{
    const CResTable<MENUENTRY> table = LoadMenuTable(nIDResource);
    const MENUENTRY* pEntry = table.begin();
    for (int nDepth = 0; pEntry != table.end(); ++pEntry) {
        // Only top-level pop-ups count down nSubMenu, as the depth is tested first. With nSubMenu
        // 1, the first pop-up lowers it to 0 and raises the depth to 1; its contents are skipped
        // until its MF_END brings the depth back to 0, and the next pop-up matches.
        if (nDepth == 0 && pEntry->nKind == MF_POPUP && nSubMenu-- == 0)
            break;
        nDepth += pEntry->nKind == MF_POPUP ? 1 : pEntry->nKind == MF_END ? -1 : 0;
    }
    // The table is empty or has no pop-up with that number.
    if (pEntry == table.end())
        return;
    QMenu menu(QString::fromUtf8(pEntry->pszText), this);
    FillMenu(&menu, ++pEntry, false);
    const UINT nID = DoTrackPopupMenu(menu, ptScreen);
    if (nID != 0)
        ExecuteCommand(nID);
}

const CMDMAP* CFrameWnd::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommandRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck,
                       &CFrameWnd::OnUpdateControlBarMenu),
    };
    static const CMDMAP s_map = {CCmdTarget::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

QWidget* CFrameWnd::ControlBar(UINT nID) const
{
    if (nID == ID_VIEW_TOOLBAR)
        return m_pToolBar;
    return nID == ID_VIEW_STATUS_BAR ? m_pStatusBar : nullptr;
}

void CFrameWnd::OnBarCheck(UINT nID)
{
    // isHidden tells the bar's own setting, where isVisible would also be false while the frame
    // itself is not shown, and the toggle would then go the wrong way.
    if (QWidget* pBar = ControlBar(nID))
        pBar->setVisible(pBar->isHidden());
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    // A bar that was never created leaves its menu item greyed and unchecked.
    const QWidget* pBar = ControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(pBar && !pBar->isHidden());
}

bool CFrameWnd::event(QEvent* pEvent)
{
    // Fly-by prompts: a command's prompt while the mouse is over its button
    // or item, the idle text once it leaves, unless the command clicked
    // there has put its own text in the prompt's place (the path Find In
    // Tree shows must outlive the mouse leaving the button).
    if (pEvent->type() == QEvent::StatusTip) {
        const QString strTip = static_cast<QStatusTipEvent*>(pEvent)->tip();
        // A prompt is not read out: the tools read the item itself.
        if (m_pStatusBar && !strTip.isEmpty()) {
            m_pStatusBar->SetPaneText(0, strTip.toStdString());
            m_bPromptShown = true;
        } else if (m_pStatusBar && m_bPromptShown) {
            m_pStatusBar->SetPaneText(0, GetMessageString(AFX_IDS_IDLEMESSAGE));
            m_bPromptShown = false;
        }
        // Handled here entirely: QMainWindow's own handling would show the tip as a temporary
        // message over the panes.
        return true;
    }
    // Asked once the activation is over, so that a question does not come
    // from inside it.
    if (pEvent->type() == QEvent::WindowActivate) {
        // The document is looked up when the timer fires, not now, as it may have changed by then.
        // With the frame as context, the call is dropped if the frame is destroyed first.
        QTimer::singleShot(0, this, [] {
            if (CDocument* pDoc = CWinApp::Get() ? CWinApp::Get()->GetDocument() : nullptr)
                pDoc->OnFrameActivated();
        });
    }
    return QMainWindow::event(pEvent);
}

void CFrameWnd::closeEvent(QCloseEvent* pEvent)
{
    // False means that the closing was called off, so the window stays open.
    if (CWinApp::Get() && !CWinApp::Get()->SaveAllModified()) {
        pEvent->ignore();
        return;
    }
    pEvent->accept();
}

void CFrameWnd::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // A drag that is not accepted here never reaches dropEvent.
    if (!DroppedFile(pEvent->mimeData()).empty())
        pEvent->acceptProposedAction();
}

void CFrameWnd::dropEvent(QDropEvent* pEvent)
{
    const std::string strPath = DroppedFile(pEvent->mimeData());
    if (strPath.empty() || !CWinApp::Get())
        return;
    pEvent->acceptProposedAction();
    activateWindow();
    // Opened once the drop is over, so that the save prompt does not run
    // inside the drag source's loop.
    QMetaObject::invokeMethod(
        this, [strPath] { if (CWinApp::Get()) CWinApp::Get()->OpenDocumentFile(strPath); },
        Qt::QueuedConnection);
}
