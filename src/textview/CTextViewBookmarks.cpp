// The bookmark commands of the text view: ten numbered bookmarks and any
// number of free ones, all kept as flag bits of the buffer's lines.

#include "textview/CTextView.h"

#include "framework/CCmdUI.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

// The caret's line is missing from the buffer only while it is emptied to
// be filled again.

void CTextView::OnToggleNumberedBookmark(UINT nID)
{
    if (!HasBufferLine(m_ptCaret.y))
        return;
    const uint32_t dwBit = LINE_BOOKMARK(static_cast<int>(nID - ID_EDIT_TOGGLE_BOOKMARK0));
    const int nLine = m_ptCaret.y;
    m_pBuffer->ChangeLineFlag(nLine, dwBit, !(LineFlags(nLine) & dwBit), true);
}

void CTextView::OnGoToNumberedBookmark(UINT nID)
{
    if (m_pBuffer)
        MoveToBookmarkLine(m_pBuffer->LineWithMark(LINE_BOOKMARK(static_cast<int>(nID - ID_EDIT_GO_BOOKMARK0))));
}

void CTextView::OnClearNumberedBookmarks()
{
    if (!m_pBuffer)
        return;
    for (int n = 0; n <= 9; ++n) {
        const int nLine = m_pBuffer->LineWithMark(LINE_BOOKMARK(n));
        if (nLine >= 0)
            m_pBuffer->ChangeLineFlag(nLine, LINE_BOOKMARK(n), false, true);
    }
}

void CTextView::OnToggleFreeBookmark()
{
    if (!HasBufferLine(m_ptCaret.y))
        return;
    const int nLine = m_ptCaret.y;
    m_pBuffer->ChangeLineFlag(nLine, LINE_FREE_BOOKMARK, !(LineFlags(nLine) & LINE_FREE_BOOKMARK), false);
    m_bFreeBookmarks = m_pBuffer->LineWithMark(LINE_FREE_BOOKMARK) >= 0;
}

void CTextView::OnNextFreeBookmark()
{
    if (HasBufferLine(m_ptCaret.y))
        MoveToBookmarkLine(m_pBuffer->NextFreeBookmark(m_ptCaret.y));
}

void CTextView::OnPrevFreeBookmark()
{
    if (HasBufferLine(m_ptCaret.y))
        MoveToBookmarkLine(m_pBuffer->PrevFreeBookmark(m_ptCaret.y));
}

void CTextView::OnClearFreeBookmarks()
{
    if (!m_pBuffer)
        return;
    for (int nLine = 0; nLine < m_pBuffer->LineCount(); ++nLine)
        if (m_pBuffer->LineFlags(nLine) & LINE_FREE_BOOKMARK)
            m_pBuffer->ChangeLineFlag(nLine, LINE_FREE_BOOKMARK, false, true);
    m_bFreeBookmarks = false;
}

// Stays enabled after edits have removed every free bookmark: only toggling
// and clearing bring the state up to date.
void CTextView::OnUpdateFreeBookmarks(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bFreeBookmarks);
}

// A jump drops any selection and puts the caret at the start of the line;
// nLine -1 (no such bookmark) leaves everything as it is.
void CTextView::MoveToBookmarkLine(int nLine)
{
    if (nLine < 0)
        return;
    const CPoint pos(0, nLine);
    PlaceCaret(pos);
    ChangeSelection(pos, pos);
    SetSelAnchor(pos);
    BringIntoView(pos);
}
