// Tab and Shift+Tab, on a block of lines or at the caret, and the
// indentation that Enter copies from the line above.

#include "textview/CTextEditView.h"

#include "base/CTextSteps.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CLineLayout.h"

#include <cstring>
#include <string>

// A line whose first character is not selected is not part of the block.
bool CTextEditView::SelectBlock(int& nFirst, int& nLast)
{
    if (!HasSelection())
        return false;
    CPoint ptLow, ptHigh;
    SelectionBounds(ptLow, ptHigh);
    if (ptLow.y == ptHigh.y)
        return false;
    nFirst = ptLow.y;
    ptLow = CPoint(0, ptLow.y);
    if (ptHigh.x > 0) {
        nLast = ptHigh.y;
        ptHigh = PointAfterLine(ptHigh.y);
    } else {
        nLast = ptHigh.y - 1;
    }
    ChangeSelection(ptLow, ptHigh);
    PlaceCaret(ptHigh);
    BringIntoView(ptHigh);
    return true;
}

void CTextEditView::OnIndentKey()
{
    if (!CanEdit())
        return;
    int nFirst, nLast;
    if (SelectBlock(nFirst, nLast)) {
        IndentBlock(nFirst, nLast);
        return;
    }
    if (m_bOverwrite && CaretPos().x < LineLength(CaretPos().y)) {
        MoveToNextTabStop();
        return;
    }
    m_pBuffer->OpenStepGroup(false);
    DeleteSelection();
    const CPoint p = CaretPos();
    CPoint e;
    m_pBuffer->InsertString(this, p.y, p.x, "\t", e.y, e.x, EA_TYPING);
    CollapseTo(e);
    m_pBuffer->CloseStepGroup(this);
}

// Every line gets a TAB, empty ones too; the selection, moved by the
// insertions, still starts at column 0 and covers the same lines.
void CTextEditView::IndentBlock(int nFirst, int nLast)
{
    m_pBuffer->OpenStepGroup(false);
    CPoint e;
    for (int nLine = nFirst; nLine <= nLast; ++nLine)
        m_pBuffer->InsertString(this, nLine, 0, "\t", e.y, e.x, EA_INDENT);
    m_pBuffer->CloseStepGroup(this);
}

// Overwrite mode moves over the text to the next tab stop, or just past a
// TAB before it, changing nothing.
void CTextEditView::MoveToNextTabStop()
{
    CPoint p = CaretPos();
    const int w = TabWidth();
    int nColumn = ColumnOfChar(p.y, p.x);
    const int nStop = (nColumn / w + 1) * w;
    p.x = CLineLayout::CharCoveringColumnFrom(LineChars(p.y), LineLength(p.y), p.x, nColumn, nStop, w);
    CollapseTo(p);
}

void CTextEditView::OnUnindentKey()
{
    if (!CanEdit())
        return;
    int nFirst, nLast;
    if (SelectBlock(nFirst, nLast))
        UnindentBlock(nFirst, nLast);
    else
        MoveToPrevTabStop();
}

// One level goes from each line that has one; other lines are left alone.
void CTextEditView::UnindentBlock(int nFirst, int nLast)
{
    m_pBuffer->OpenStepGroup(false);
    for (int nLine = nFirst; nLine <= nLast; ++nLine) {
        const int j = IndentToRemove(nLine);
        if (j > 0)
            m_pBuffer->RemoveRange(this, nLine, 0, nLine, j, EA_INDENT);
    }
    m_pBuffer->CloseStepGroup(this);
}

// Up to a tab width of leading blanks, or blanks up to and including a TAB.
int CTextEditView::IndentToRemove(int nLine) const
{
    const char* pChars = LineChars(nLine);
    const int n = LineLength(nLine);
    const int w = TabWidth();
    int j = 0;
    while (j < n && j < w && pChars[j] == ' ')
        ++j;
    if (j < n && j < w && pChars[j] == '\t')
        ++j;
    return j;
}

// At a tab stop the caret goes back to the one before; a selection within
// the line is dropped.
void CTextEditView::MoveToPrevTabStop()
{
    CPoint p = CaretPos();
    if (p.x == 0)
        return;
    const int w = TabWidth();
    const int nColumn = ColumnOfChar(p.y, p.x);
    int nStop = nColumn / w * w;
    if (nStop == nColumn && nStop > 0)
        nStop -= w;
    p.x = CharCoveringColumn(p.y, nStop);
    CollapseTo(p);
}

// Enter's step is a group of its own by the time this runs, so the
// indentation is undone apart from the line break. A line made only of
// white space is copied whole; a CR stops the copy, as it would break the
// new line in two.
void CTextEditView::OnEditAction(int nAction, const char* pszText)
{
    if (nAction != EA_TYPING || std::strcmp(pszText, "\r\n") != 0 || m_bOverwrite)
        return;
    const CPoint p = CaretPos();
    if (p.y == 0)
        return;
    const char* pChars = LineChars(p.y - 1);
    const int nLen = LineLength(p.y - 1);
    int i = 0;
    while (i < nLen && CTextSteps::IsWhiteSpace(pChars[i]) && pChars[i] != '\r')
        ++i;
    if (i == 0)
        return;
    CPoint e;
    m_pBuffer->InsertString(nullptr, p.y, p.x, std::string(pChars, i).c_str(), e.y, e.x, EA_AUTO_INDENT);
    CollapseTo(e);
}
