/*
 * Builds a small application on the real framework: a document, a frame with a toolbar and status
 * bar, and two views side by side. InitInstance registers the template whose factories make the
 * document and frame, then a shell command creates them and the frame fills its splitter. Each
 * class returns a static command map linked to that of its base class, so a command missing from
 * its own entries can be looked up there. The command handlers write to one CallLog passed down by
 * reference.
 */
#include "FrameworkFixtures.h"

#include "framework/CSingleDocTemplate.h"
#include "res/ResourceData.h"

#include <iterator>

CTestView::CTestView(CallLog& log, std::string strName) : m_log(log), m_strName(std::move(strName))
{
    LoadKeyTable(IDR_VIEW_KEYS);
}

void CTestView::OnActivateView(bool bActivate, CView*, CView*)
{
    m_log.push_back(m_strName + (bActivate ? ":activated" : ":deactivated"));
}

// Takes over the message and keeps it, so a test can inspect it later.
void CTestView::OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage)
{
    m_arrReceived.push_back(std::move(pMessage));
}

void CTestView::OnUpdateBoth(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(1);
    if (pCmdUI->IsMenuItem())
        pCmdUI->SetText("Both of " + m_strName);
}

const CMDMAP* CTestView::GetCommandMap() const
{
    // Select All shares OnViewOnly, so a command that has a real menu item and key also leaves a
    // trace in the log.
    static const CMDENTRY s_aEntries[] = {
        OnCommand(CMD_VIEW_ONLY, &CTestView::OnViewOnly),
        OnCommand(CMD_BOTH, &CTestView::OnBoth, &CTestView::OnUpdateBoth),
        OnCommand(CMD_DISABLED, &CTestView::OnDisabled, &CTestView::OnUpdateDisabled),
        OnCommand(ID_EDIT_SELECT_ALL, &CTestView::OnViewOnly),
    };
    static const CMDMAP s_map = {CView::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

const CMDMAP* CTestDoc::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(CMD_DOC_ONLY, &CTestDoc::OnDocOnly),
        OnCommand(CMD_BOTH, &CTestDoc::OnBoth),
    };
    static const CMDMAP s_map = {CDocument::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

bool CTestFrame::OnCreate()
{
    static const UINT s_aPanes[] = {ID_SEPARATOR, ID_INDICATOR_POSITION, ID_INDICATOR_READ, ID_INDICATOR_CAPS};
    return CFrameWnd::OnCreate() && CreateToolBar(IDR_MAINFRAME)
        && CreateStatusBar(s_aPanes, static_cast<int>(std::size(s_aPanes)));
}

bool CTestFrame::OnCreateClient(CDocument* pDoc)
{
    auto* pSplitter = new CSplitterWnd(this);
    setCentralWidget(pSplitter);
    SetSplitter(pSplitter);
    for (const char* pszName : {"left", "right"}) {
        auto pView = std::make_unique<CTestView>(m_log, pszName);
        // AddView must come before AddPane, as the move leaves pView null. "left" becomes pane 0
        // and "right" pane 1, which the tests rely on.
        pDoc->AddView(pView.get());
        pSplitter->AddPane(std::move(pView), CSize(200, 100));
    }
    return true;
}

const CMDMAP* CTestFrame::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(CMD_FRAME_ONLY, &CTestFrame::OnFrameOnly),
        OnCommand(ID_EDIT_COPY, &CTestFrame::OnFrameOnly),
    };
    static const CMDMAP s_map = {CFrameWnd::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

bool CTestApp::InitInstance()
{
    // The resource data must be in place before the windows are made, as they load their toolbar
    // and key tables by resource ID.
    InitResourceData();
    LoadStdProfileSettings(4);
    CallLog& log = m_log;
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [&log] { return std::make_unique<CTestDoc>(log); },
        [&log] { return std::make_unique<CTestFrame>(log); }));
    CCommandLineInfo info;
    if (!ProcessShellCommand(info))
        return false;
    GetMainWnd()->show();
    return true;
}

const CMDMAP* CTestApp::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(CMD_APP_ONLY, &CTestApp::OnAppOnly),
        OnCommandRange(CMD_RANGE_FIRST, CMD_RANGE_LAST, &CTestApp::OnRange),
    };
    static const CMDMAP s_map = {CWinApp::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}
