// Edits that assistive tools ask for.
#include "framework/CInputHold.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextEditView.h"

bool CTextEditView::ReplaceRangeForTools(CPoint ptFrom, CPoint ptTo, const std::string& strText)
{
    // A tool asks and hears at once: none waits while the text is read.
    if (!CanEdit() || CInputHold::HoldsEdits())
        return false;
    m_pBuffer->OpenStepGroup(false);
    if (ptFrom != ptTo)
        m_pBuffer->RemoveRange(this, ptFrom.y, ptFrom.x, ptTo.y, ptTo.x, strText.empty() ? EA_DELETE : EA_REPLACE);
    CPoint ptEnd = ptFrom;
    if (!strText.empty())
        m_pBuffer->InsertString(this, ptFrom.y, ptFrom.x, strText.c_str(), ptEnd.y, ptEnd.x,
                                ptFrom != ptTo ? EA_REPLACE : EA_TYPING);
    m_pBuffer->CloseStepGroup(this);
    CollapseTo(ptEnd);
    return true;
}
