#include "xmlui/CQuilletView.h"

#include "platform/CCmdUI.h"
#include "platform/CFrameWnd.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CXmlScanner.h"

#include <iterator>

CQuilletDoc* CQuilletView::GetDocument() const
{
    return static_cast<CQuilletDoc*>(CView::GetDocument());
}

void CQuilletView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The view has its own scroll bars although it sits in a splitter.
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    CTextView::PreCreateWindow(cs);
}

CTextBuffer* CQuilletView::FindBuffer()
{
    return GetDocument() ? &GetDocument()->m_TextBuffer : nullptr;
}

void CQuilletView::OnInitialUpdate()
{
    CTextView::OnInitialUpdate();
    if (GetDocument())
        ApplyViewFont(GetDocument()->m_lfEditor);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetMessageText(GetDocument()->GetPathName());
}

ScanState CQuilletView::ScanLine(ScanState state, int nLine, CColourRuns* pRuns)
{
    return CXmlScanner::ScanLine(state, LineChars(nLine), LineLength(nLine), pRuns);
}

const CMDMAP* CQuilletView::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnUpdateCommand(ID_INDICATOR_READ, &CQuilletView::OnUpdateModifiedPane),
    };
    static const CMDMAP s_map = {CTextView::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CQuilletView::OnUpdateModifiedPane(CCmdUI* pCmdUI)
{
    const CTextBuffer* pBuffer = FindBuffer();
    if (pBuffer && pBuffer->IsReadOnly())
        pCmdUI->SetText("Read-only");
    else if (pBuffer && GetDocument()->IsModified())
        pCmdUI->SetText("Modified");
    else {
        pCmdUI->Enable(false);
        return;
    }
    pCmdUI->Enable(true);
}
