// Quillet's main window: its panes, bars and the commands that belong to the
// frame.

#include "app/CMainFrame.h"

#include "framework/CCmdUI.h"
#include "framework/CDocument.h"
#include "framework/CSplitterWnd.h"
#include "validate/ValidateCommands.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CLeftView.h"
#include "xmlui/CQuilletView.h"
#include "xmlui/CResultsPane.h"
#include "xmlui/CXPathBar.h"

#include <QSplitter>

#include <iterator>

namespace {

// Builds the main window around one document and routes commands to its parts. OnCreateClient
// nests two splitters: the outer one stacks the inner one above the results pane, and the inner
// one holds the tree and the text. The command handlers fetch the document anew through
// GetXmlDocument, then pass it with the results pane to the validation functions or the XPath bar.
// The results pane pointer is set only in OnCreateClient, so handlers that use it rely on that
// having run.
const UINT s_aStatusPanes[] = {
    ID_SEPARATOR,
    ID_INDICATOR_POSITION,
    ID_INDICATOR_CRLF,
    ID_INDICATOR_ENCODING,
    ID_INDICATOR_OVR,
    ID_INDICATOR_READ,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

// Must match the order of the AddPane calls in OnCreateClient: the tree is added first as pane 0,
// the text second as pane 1.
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

// The results pane stands below the document's panes, in a splitter of
// its own so that its height can be dragged.
bool CMainFrame::OnCreateClient(CDocument* pDoc)
{
    auto* pColumn = new QSplitter(Qt::Vertical, this);
    pColumn->setObjectName(QStringLiteral("ResultsSplitter"));
    pColumn->setChildrenCollapsible(false);
    setCentralWidget(pColumn);
    auto* pSplitter = new CSplitterWnd(this);
    pColumn->addWidget(pSplitter);
    m_pResults = new CResultsPane;
    // The frame is made for the program's one document.
    auto* pXmlDoc = static_cast<CQuilletDoc*>(pDoc);
    m_pResults->SetDocument(pXmlDoc);
    pColumn->addWidget(m_pResults);
    pColumn->setStretchFactor(0, 1);
    pColumn->setStretchFactor(1, 0);
    SetSplitter(pSplitter);
    auto pTree = std::make_unique<CLeftView>();
    auto pXml = std::make_unique<CQuilletView>();
    // Both views are registered while the unique_ptrs still own them; after the moves below, get()
    // would return null.
    pXmlDoc->AddView(pTree.get());
    pXmlDoc->AddXmlView(pXml.get(), pXml.get());
    pSplitter->AddPane(std::move(pTree), CSize(200, 100));
    pSplitter->AddPane(std::move(pXml), CSize(100, 100));
    return true;
}

CView* CMainFrame::GetInitialView() const
{
    return GetSplitter()->GetPane(XML_VIEW_PANE);
}

// The text's line numbers, zoom and font can be changed from the menu while
// the tree has the focus too.
bool CMainFrame::OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI)
{
    if (CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return true;
    // The range test needs the IDs from ID_VIEW_LINE_NUMBERS to ID_VIEW_FONT to stay consecutive,
    // with no unrelated command between them.
    if (nID < ID_VIEW_LINE_NUMBERS || nID > ID_VIEW_FONT || !GetSplitter())
        return false;
    CView* pText = GetSplitter()->GetPane(XML_VIEW_PANE);
    return pText && pText != GetActiveView() && pText->OnCmdMsg(nID, nCode, pCmdUI);
}

const CMDMAP* CMainFrame::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommandRange(ID_RESULT_NEXT, ID_RESULT_PREV, &CMainFrame::OnNextResult, &CMainFrame::OnUpdateNextResult),
        OnCommand(ID_XML_VALIDATE, &CMainFrame::OnValidate),
        OnCommand(ID_XML_VALIDATE_AGAINST, &CMainFrame::OnValidateAgainst, &CMainFrame::OnUpdateValidateAgainst),
        OnCommand(ID_XML_XPATH, &CMainFrame::OnXPath),
    };
    static const CMDMAP s_map = {CFrameWnd::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CMainFrame::OnNextResult(UINT nID)
{
    // One handler serves both IDs: ID_RESULT_NEXT passes false, ID_RESULT_PREV passes true.
    m_pResults->GoToNextResult(nID == ID_RESULT_PREV);
}

void CMainFrame::OnUpdateNextResult(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pResults->ResultCount() > 0);
}

void CMainFrame::OnValidate()
{
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function.
    if (CQuilletDoc* pDoc = GetXmlDocument())
        ::OnValidate(*pDoc, *m_pResults, this);
}

void CMainFrame::OnValidateAgainst()
{
    if (CQuilletDoc* pDoc = GetXmlDocument())
        ::OnValidateAgainst(*pDoc, *m_pResults, this);
}

void CMainFrame::OnUpdateValidateAgainst(CCmdUI* pCmdUI)
{
    const CQuilletDoc* pDoc = GetXmlDocument();
    pCmdUI->Enable(pDoc != nullptr);
    if (pDoc)
        ::OnUpdateValidateAgainst(*pDoc, pCmdUI);
}

CXPathBar* CMainFrame::GetXPathBar() const
{
    return m_pXPathBar;
}

// The bar lives in the results pane, which owns it.
void CMainFrame::OnXPath()
{
    CQuilletDoc* pDoc = GetXmlDocument();
    if (!pDoc)
        return;
    // The QPointer turns null if the pane deletes the bar, so a later call makes a new one instead
    // of using a dangling pointer.
    if (!m_pXPathBar)
        m_pXPathBar = new CXPathBar(*pDoc, *m_pResults);
    m_pXPathBar->Open();
}

CQuilletDoc* CMainFrame::GetXmlDocument() const
{
    // Gives null both when there is no active document and when it is of another type, so callers
    // must check.
    return dynamic_cast<CQuilletDoc*>(GetActiveDocument());
}

std::string CMainFrame::GetMessageString(UINT nID) const
{
    const CDocument* pDoc = GetActiveDocument();
    if (nID == AFX_IDS_IDLEMESSAGE && pDoc && !pDoc->GetPathName().empty())
        return pDoc->GetPathName();
    return CFrameWnd::GetMessageString(nID);
}
