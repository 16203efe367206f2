/*
 * Builds the main window in stages: OnCreate makes the frame and then its bars, stopping at the
 * first that fails, and OnCreateClient puts two views of one document in a splitter.
 * GetInitialView later finds the text view by its pane position.
 */
#include "app/CMainFrame.h"

#include "platform/CDocument.h"
#include "platform/CSplitterWnd.h"
#include "xmlui/CLeftView.h"
#include "xmlui/CQuilletView.h"

#include <iterator>

namespace {

const UINT s_aStatusPanes[] = {
    ID_SEPARATOR,
    ID_INDICATOR_POSITION,
    ID_INDICATOR_CRLF,
    ID_INDICATOR_OVR,
    ID_INDICATOR_READ,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

// Has to match the order of the AddPane calls in OnCreateClient: the tree goes in first, the text
// second.
constexpr int XML_VIEW_PANE = 1;

} // namespace

CMainFrame::CMainFrame()
{
    resize(900, 640);
}

bool CMainFrame::OnCreate()
{
    return CFrameWnd::OnCreate() && CreateToolBar(IDR_MAINFRAME)
        && CreateStatusBar(s_aStatusPanes, static_cast<int>(std::size(s_aStatusPanes)));
}

bool CMainFrame::OnCreateClient(CDocument* pDoc)
{
    auto* pSplitter = new CSplitterWnd(this);
    setCentralWidget(pSplitter);
    SetSplitter(pSplitter);
    auto pTree = std::make_unique<CLeftView>();
    auto pXml = std::make_unique<CQuilletView>();
    // The document gets plain pointers here, before the moves below leave pTree and pXml null.
    pDoc->AddView(pTree.get());
    pDoc->AddView(pXml.get());
    pSplitter->AddPane(std::move(pTree), CSize(200, 100));
    pSplitter->AddPane(std::move(pXml), CSize(100, 100));
    return true;
}

CView* CMainFrame::GetInitialView() const
{
    return GetSplitter()->GetPane(XML_VIEW_PANE);
}

std::string CMainFrame::GetMessageString(UINT nID) const
{
    const CDocument* pDoc = GetActiveDocument();
    if (nID == AFX_IDS_IDLEMESSAGE && pDoc && !pDoc->GetPathName().empty())
        return pDoc->GetPathName();
    return CFrameWnd::GetMessageString(nID);
}
