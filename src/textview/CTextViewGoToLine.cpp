// Edit > Go To Line: the caret to the line, or the character of a line,
// that the user asks for.

#include "textview/CTextView.h"

#include "base/CUtf8.h"
#include "platform/Prompts.h"
#include "textview/CGoToLineDlg.h"

#include <algorithm>

void CTextView::OnGoToLine()
{
    if (!m_pBuffer)
        return;
    CGoToLineDlg dlg(this, LineCount());
    if (dlg.DoModal() != IDOK)
        return;
    const int nLine = std::min(dlg.m_nLine, LineCount()) - 1;
    const char* pChars = LineChars(nLine);
    const int nLen = LineLength(nLine);
    int nChar = 0;
    for (int nColumn = 1; nColumn < dlg.m_nColumn && nChar < nLen; ++nColumn)
        nChar = CUtf8::NextChar(pChars, nLen, nChar);
    const CPoint pos(nChar, nLine);
    SetSelAnchor(pos);
    ChangeSelection(pos, pos);
    PlaceCaret(pos);
    BringIntoView(pos);
}
