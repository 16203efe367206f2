// The state an update handler gives a command's menu item, button or pane.

#include "framework/CCmdUI.h"

#include "framework/CCmdTarget.h"

void CCmdUI::Enable(bool bOn)
{
    m_bEnabled = bOn;
}

void CCmdUI::SetCheck(int nCheck)
{
    m_bCheckChanged = true;
    m_nCheck = nCheck;
}

void CCmdUI::SetText(const std::string& strText)
{
    m_bTextChanged = true;
    m_strText = strText;
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget)
{
    if (pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this))
        return;
    Enable(pTarget->OnCmdMsg(m_nID, CN_HAS_HANDLER, nullptr));
}
