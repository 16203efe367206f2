// Dragging the selected text out of the view.

#include "textview/CTextView.h"

#include "platform/COleDataSource.h"
#include "platform/CWndView.h"
#include "textbuffer/CTextBuffer.h"

bool CTextView::MakeDragPayload(std::string& strText)
{
    SortSelection();
    if (m_ptSelLow == m_ptSelHigh)
        return false;
    TextBetween(m_ptSelLow, m_ptSelHigh, strText);
    m_ptDragFrom = m_ptSelLow;
    m_ptDragTo = m_ptSelHigh;
    return true;
}

DROPEFFECT CTextView::DragEffects()
{
    return DROPEFFECT_COPY;
}

void CTextView::OnDragSourceDone(DROPEFFECT) {}

// The drag runs in one undo group, so that a move within the text (the
// insertion at the drop and the removal here) is undone in one step.
void CTextView::StartDrag()
{
    std::string strText;
    if (!MakeDragPayload(strText))
        return;
    if (m_pBuffer)
        m_pBuffer->OpenStepGroup(false);
    COleDataSource source(std::move(strText));
    m_bDragActive = true;
    const DROPEFFECT effect = source.DoDragDrop(m_pWnd.get(), DragEffects());
    if (effect != DROPEFFECT_NONE)
        OnDragSourceDone(effect);
    m_bDragActive = false;
    if (m_pBuffer)
        m_pBuffer->CloseStepGroup(this);
}
