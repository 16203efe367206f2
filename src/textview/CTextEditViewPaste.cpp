// Paste and Cut of the edit view.

#include "textview/CTextEditView.h"

#include "framework/CCmdUI.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

// The selection goes even when the clipboard holds no text; removal and
// insertion are one undo group.
void CTextEditView::OnPasteText()
{
    if (!CanEdit())
        return;
    m_pBuffer->OpenStepGroup(false);
    DeleteSelection();
    std::string strText;
    // An empty text would leave an undo step that changes nothing.
    if (TakeFromClipboard(strText) && !strText.empty()) {
        const CPoint p = CaretPos();
        CPoint e;
        m_pBuffer->InsertString(this, p.y, p.x, std::move(strText), e.y, e.x, EA_PASTE);
        CollapseTo(e);
    }
    m_pBuffer->CloseStepGroup(this);
}

void CTextEditView::OnMButtonDown(unsigned, CPoint pt)
{
    std::string strText;
    if (!CanEdit() || !TakePrimarySelection(strText) || strText.empty())
        return;
    NudgeHalfCell(pt);
    const CPoint p = PointToPos(pt);
    if (!HoldEdit([this, p, strText] { PasteAt(p, strText); }))
        PasteAt(p, std::move(strText));
}

void CTextEditView::PasteAt(CPoint p, std::string strText)
{
    m_pBuffer->OpenStepGroup(false);
    CPoint e;
    m_pBuffer->InsertString(this, p.y, p.x, std::move(strText), e.y, e.x, EA_PASTE);
    CollapseTo(e);
    m_pBuffer->CloseStepGroup(this);
}

void CTextEditView::OnUpdatePasteText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit() && ClipboardHasText());
}

// The text is removed whatever the clipboard made of it; Undo gives it back.
void CTextEditView::OnCutText()
{
    if (!CanEdit() || !HasSelection())
        return;
    CPoint ptLow, ptHigh;
    SelectionBounds(ptLow, ptHigh);
    std::string strText;
    TextBetween(ptLow, ptHigh, strText);
    PutOnClipboard(strText);
    CollapseTo(ptLow);
    m_pBuffer->RemoveRange(this, ptLow.y, ptLow.x, ptHigh.y, ptHigh.x, EA_CUT);
}

void CTextEditView::OnUpdateCutText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit() && HasSelection());
}
