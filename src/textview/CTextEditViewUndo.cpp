// The Undo and Redo commands of the edit view and their menu texts.

#include "textview/CTextEditView.h"

#include "framework/CCmdUI.h"
#include "res/StringTable.h"
#include "textbuffer/CTextBuffer.h"

namespace {

// A menu item names the group it reverts ("&Undo Typing\tCtrl+Z"); with
// nothing to revert it shows the plain text.
void SetUndoRedoText(CCmdUI* pCmdUI, bool bEnabled, UINT nFormatID, UINT nDefaultID, const std::string& strDesc)
{
    if (!pCmdUI->IsMenuItem())
        return;
    if (!bEnabled) {
        pCmdUI->SetText(LoadResString(nDefaultID));
        return;
    }
    std::string strText = LoadResString(nFormatID);
    strText.replace(strText.find("%s"), 2, strDesc);
    pCmdUI->SetText(strText);
}

} // namespace

void CTextEditView::OnUndoGroup()
{
    CPoint p;
    if (m_pBuffer && m_pBuffer->HasUndo() && m_pBuffer->UndoGroup(p))
        CollapseTo(p);
}

void CTextEditView::OnRedoGroup()
{
    CPoint p;
    if (m_pBuffer && m_pBuffer->HasRedo() && m_pBuffer->RedoGroup(p))
        CollapseTo(p);
}

void CTextEditView::OnUpdateUndoGroup(CCmdUI* pCmdUI)
{
    const bool bEnabled = m_pBuffer && m_pBuffer->HasUndo();
    pCmdUI->Enable(bEnabled);
    std::string strDesc;
    if (bEnabled && pCmdUI->IsMenuItem())
        m_pBuffer->DescribeUndo(strDesc);
    SetUndoRedoText(pCmdUI, bEnabled, IDS_MENU_UNDO_FORMAT, IDS_MENU_UNDO_DEFAULT, strDesc);
}

void CTextEditView::OnUpdateRedoGroup(CCmdUI* pCmdUI)
{
    const bool bEnabled = m_pBuffer && m_pBuffer->HasRedo();
    pCmdUI->Enable(bEnabled);
    std::string strDesc;
    if (bEnabled && pCmdUI->IsMenuItem())
        m_pBuffer->DescribeRedo(strDesc);
    SetUndoRedoText(pCmdUI, bEnabled, IDS_MENU_REDO_FORMAT, IDS_MENU_REDO_DEFAULT, strDesc);
}
