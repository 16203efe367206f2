#include "xmlui/CQuilletView.h"

#include "platform/CCmdUI.h"
#include "platform/CFrameWnd.h"
#include "xml/CQuilletDoc.h"

#include <QWidget>

#include <iterator>

CQuilletView::CQuilletView() : m_pWnd(std::make_unique<QWidget>())
{
    m_pWnd->setFocusPolicy(Qt::StrongFocus);
    m_pWnd->setAutoFillBackground(true);
    m_pWnd->setBackgroundRole(QPalette::Base);
}

CQuilletView::~CQuilletView() = default;

CQuilletDoc* CQuilletView::GetDocument() const
{
    return static_cast<CQuilletDoc*>(CView::GetDocument());
}

CTextBuffer* CQuilletView::FindBuffer() const
{
    return GetDocument() ? &GetDocument()->m_TextBuffer : nullptr;
}

void CQuilletView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetMessageText(GetDocument()->GetPathName());
}

const CMDMAP* CQuilletView::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnUpdateCommand(ID_INDICATOR_READ, &CQuilletView::OnUpdateModifiedPane),
    };
    static const CMDMAP s_map = {CView::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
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
