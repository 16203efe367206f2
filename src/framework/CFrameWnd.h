#pragma once

#include "base/Geometry.h"
#include "framework/CCmdTarget.h"
#include "res/Menus.h"

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAccelTable;
class CDocument;
class CSplitterWnd;
class CStatusBar;
class CToolBar;
class CView;
class QAction;
class QMenu;

// The main window: menu bar, toolbar, status bar and the panes of one
// document. Commands go to the active view (and its document), then to the
// frame itself, then to the application.
class CFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Builds menus, key table, bars (OnCreate) and panes (OnCreateClient)
    // for pDoc; false when any of them could not be made.
    bool LoadFrame(UINT nIDResource, CDocument* pDoc);
    // After New or Open: the first time, activates the initial view and
    // shows the idle text; then every view's OnInitialUpdate and the caption.
    void InitialUpdateFrame(CDocument* pDoc);

    CView* GetActiveView() const { return m_pActiveView; }
    // Makes pView the view that commands reach first and gives it the focus;
    // both views hear of it when bNotify is set.
    void SetActiveView(CView* pView, bool bNotify = true);
    CDocument* GetActiveDocument() const;
    CSplitterWnd* GetSplitter() const { return m_pSplitter; }
    CStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CToolBar* GetToolBar() const { return m_pToolBar; }

    bool OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI) override;
    // Runs command nID through the routing unless its update handler
    // disables it; true when a handler ran.
    bool ExecuteCommand(UINT nID);

    // The message pane of the status bar.
    void SetMessageText(const std::string& strText);
    void SetMessageText(UINT nID) { SetMessageText(GetMessageString(nID)); }
    std::string GetMessageText() const;
    // The prompt of a command (the part of its string before the line
    // feed); for AFX_IDS_IDLEMESSAGE, "Ready".
    virtual std::string GetMessageString(UINT nID) const;

    // "<title> - Quillet".
    void OnUpdateFrameTitle();
    // Refreshes toolbar buttons and status panes from the update handlers.
    void OnIdleUpdateCmdUI();
    // Shows pop-up nSubMenu of menu nIDResource at ptScreen; the chosen
    // command goes through this frame's routing.
    void TrackPopupMenu(UINT nIDResource, int nSubMenu, CPoint ptScreen);
    // The menu-bar item of a command, for tests and the recent-file list.
    QAction* FindMenuAction(UINT nID) const;

protected:
    virtual bool OnCreate();
    virtual bool OnCreateClient(CDocument* pDoc) = 0;
    // The view made active the first time a document is shown.
    virtual CView* GetInitialView() const;
    void SetSplitter(CSplitterWnd* pSplitter) { m_pSplitter = pSplitter; }
    bool CreateMenuBar(UINT nIDResource);
    bool CreateToolBar(UINT nIDResource);
    bool CreateStatusBar(const UINT* pIndicators, int nCount);
    void CreateShortcuts(UINT nIDResource);

    const CMDMAP* GetCommandMap() const override;
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    bool event(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void FillMenu(QMenu* pMenu, const MENUENTRY*& pEntry, bool bBar);
    QAction* MenuAction(UINT nID, const char* pszText);
    QWidget* ControlBar(UINT nID) const;
    void UpdateMenu(QMenu* pMenu);
    void UpdateRecentFileItems(QMenu* pMenu);
    void OnFocusChanged(QWidget* pNow);
    std::string IdleText() const;

    UINT m_nIDResource = 0;
    QMetaObject::Connection m_focusConnection;
    CView* m_pActiveView = nullptr;
    bool m_bFirstUpdate = true;
    CSplitterWnd* m_pSplitter = nullptr;
    CStatusBar* m_pStatusBar = nullptr;
    CToolBar* m_pToolBar = nullptr;
    // The message pane shows a fly-by prompt.
    bool m_bPromptShown = false;
    std::map<UINT, QAction*> m_mapMenuActions;
    QMenu* m_pRecentFileMenu = nullptr;
    std::vector<QAction*> m_arrRecentFileItems;
};
