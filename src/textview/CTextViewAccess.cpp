// What assistive tools read of a text view, answered from the lines asked for.
#include "textview/CTextViewAccess.h"

#include "base/CUtf8.h"
#include "platform/CAccessibleText.h"
#include "platform/CWndView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextView.h"

#include <algorithm>

namespace {

// Announcements of big insertions are cut after this many bytes.
constexpr size_t kAnnouncedBytes = 65536;

} // namespace

CTextViewAccess::CTextViewAccess(CTextView& view) : m_view(view) {}

// The index is built from the buffer on first use and then kept up by ReportEdit, so a full build
// is paid for again only after a reset. The buffer pointer is followed unchecked here: a caller
// must have tested GetBuffer() first.
CCharOffsetIndex& CTextViewAccess::Index()
{
    if (!m_pIndex)
        m_pIndex = std::make_unique<CCharOffsetIndex>(*m_view.GetBuffer());
    return *m_pIndex;
}

void CTextViewAccess::OnBufferChanged(const CEditHint* pHint, uint32_t dwHints)
{
    if (!CAccessibleText::IsActive() || !m_view.GetBuffer() || (dwHints & VU_RELOAD)) {
        // The index is dropped instead of following the change, and the next Index() call builds
        // it afresh. The reported caret of -1 makes the next OnCaretPlaced announce the caret even
        // if its offset is the same as before.
        m_pIndex.reset();
        m_nNearLine = -1;
        m_nReportedCaret = -1;
        return;
    }
    if (pHint)
        ReportEdit(*pHint);
    // The caret's line may have moved; its text is taken again as the
    // caret is placed.
    m_nNearLine = -1;
}

bool CTextViewAccess::RemovedNearCaret(const CEditHint& hint, std::string_view& removed) const
{
    // The buffer has already lost the text, so it can come only from the copy in m_strNear, and
    // only if the removal lies on that one line and within the kept bytes. With bytes 44 to 556
    // kept, a removal from 290 to 300 gives substr(246, 10). The result points into m_strNear and
    // holds until KeepTextNearCaret refills it.
    if (hint.ptFrom.y != m_nNearLine || hint.ptTo.y != m_nNearLine || hint.ptFrom.x < m_nNearStart
        || hint.ptTo.x > m_nNearStart + static_cast<int>(m_strNear.size()))
        return false;
    removed = std::string_view(m_strNear).substr(hint.ptFrom.x - m_nNearStart, hint.ptTo.x - hint.ptFrom.x);
    return true;
}

void CTextViewAccess::ReportEdit(const CEditHint& hint)
{
    CWndView* pWnd = m_view.GetWnd();
    if (hint.IsInsertion()) {
        // An index that exists must be told of the edit before it is asked for an offset. If there
        // is none, Index() further down builds one from the changed buffer, which already counts
        // this edit.
        if (m_pIndex)
            m_pIndex->OnEdit(hint);
        std::string strText;
        CPoint ptEnd = hint.ptTo;
        // Only the start of a big insertion is copied for its announcement.
        int nBytes = 0;
        for (int nLine = hint.ptFrom.y; nLine < hint.ptTo.y; ++nLine) {
            // Whole lines are counted, with one byte more for the line break, and the cut falls at
            // the end of the line that passes the limit. Two lines of 40000 bytes count 40001 and
            // then 80002, so the announced text ends with the second.
            nBytes += m_view.GetBuffer()->LineLength(nLine) + 1;
            if (static_cast<size_t>(nBytes) > kAnnouncedBytes) {
                ptEnd = CPoint(m_view.GetBuffer()->LineLength(nLine), nLine);
                break;
            }
        }
        m_view.GetBuffer()->CopyText(hint.ptFrom.y, hint.ptFrom.x, ptEnd.y, ptEnd.x, strText, "\n");
        if (pWnd)
            CAccessibleText::TextInserted(*pWnd, Index().OffsetOf(hint.ptFrom), strText);
        return;
    }
    std::string_view removed;
    // A removal that reaches outside the kept text is still announced with its place, but with an
    // empty string for what was taken out.
    const bool bKnown = RemovedNearCaret(hint, removed);
    if (m_pIndex)
        m_pIndex->OnEdit(hint, bKnown ? &removed : nullptr);
    if (pWnd)
        CAccessibleText::TextRemoved(*pWnd, Index().OffsetOf(hint.ptFrom), removed);
}

void CTextViewAccess::KeepTextNearCaret()
{
    const CPoint ptCaret = m_view.CaretPos();
    const CTextBuffer& buffer = *m_view.GetBuffer();
    if (ptCaret.y < 0 || ptCaret.y >= buffer.LineCount()) {
        m_nNearLine = -1;
        return;
    }
    const int nLength = buffer.LineLength(ptCaret.y);
    m_nNearLine = ptCaret.y;
    // The kept piece is clipped to the line: for a caret at 300 in a line of 400 bytes it covers
    // bytes 44 to 400. m_nNearStart is needed with it because edits give their positions from the
    // start of the line.
    m_nNearStart = std::max(0, ptCaret.x - kNearBytes);
    const int nEnd = std::min(nLength, ptCaret.x + kNearBytes);
    m_strNear.assign(buffer.LineChars(ptCaret.y) + m_nNearStart, nEnd - m_nNearStart);
}

void CTextViewAccess::OnCaretPlaced()
{
    CWndView* pWnd = m_view.GetWnd();
    if (!CAccessibleText::IsActive() || !m_view.GetBuffer() || !pWnd)
        return;
    KeepTextNearCaret();
    const int64_t nCaret = CaretOffset();
    // Without a selection SelectionOffsets leaves both values alone, so an empty selection at the
    // caret is reported, and a plain caret move sends both announcements.
    int64_t nStart = nCaret, nEnd = nCaret;
    SelectionOffsets(nStart, nEnd);
    if (nStart != m_nReportedSelStart || nEnd != m_nReportedSelEnd) {
        m_nReportedSelStart = nStart;
        m_nReportedSelEnd = nEnd;
        CAccessibleText::SelectionChanged(*pWnd, nStart, nEnd);
    }
    if (nCaret != m_nReportedCaret) {
        m_nReportedCaret = nCaret;
        CAccessibleText::CaretMoved(*pWnd, nCaret);
    }
}

// Questions.

int64_t CTextViewAccess::CharacterCount()
{
    return m_view.GetBuffer() ? Index().Length() : 0;
}

int64_t CTextViewAccess::ClampOffset(int64_t nOffset)
{
    return m_view.GetBuffer() ? Index().Clamp(nOffset) : 0;
}

int64_t CTextViewAccess::CaretOffset()
{
    return m_view.GetBuffer() ? Index().OffsetOf(m_view.CaretPos()) : 0;
}

bool CTextViewAccess::SelectionOffsets(int64_t& nStart, int64_t& nEnd)
{
    if (!m_view.GetBuffer() || !m_view.HasSelection())
        return false;
    CPoint ptLow, ptHigh;
    m_view.SelectionBounds(ptLow, ptHigh);
    nStart = Index().OffsetOf(ptLow);
    nEnd = Index().OffsetOf(ptHigh);
    return true;
}

void CTextViewAccess::SetSelectionOffsets(int64_t nStart, int64_t nEnd)
{
    if (!m_view.GetBuffer())
        return;
    // The offsets may come in either order: the selection is stored sorted, while the anchor takes
    // nStart and the caret nEnd. For 10 and 4 the selection runs from 4 to 10 with the caret at 4.
    const CPoint ptFrom = Index().PosAt(nStart);
    const CPoint ptTo = Index().PosAt(nEnd);
    m_view.SetSelAnchor(ptFrom);
    m_view.ChangeSelection(std::min(ptFrom, ptTo), std::max(ptFrom, ptTo));
    m_view.PlaceCaret(ptTo);
    m_view.BringIntoView(ptTo);
}

std::string CTextViewAccess::TextBetween(int64_t nStart, int64_t nEnd)
{
    std::string strText;
    if (!m_view.GetBuffer() || nEnd <= nStart)
        return strText;
    const CPoint ptFrom = Index().PosAt(nStart);
    const CPoint ptTo = Index().PosAt(nEnd);
    m_view.GetBuffer()->CopyText(ptFrom.y, ptFrom.x, ptTo.y, ptTo.x, strText, "\n");
    return strText;
}

void CTextViewAccess::LineBounds(int64_t nOffset, int64_t& nStart, int64_t& nEnd)
{
    nStart = nEnd = 0;
    if (!m_view.GetBuffer())
        return;
    const int nLine = Index().PosAt(nOffset).y;
    nStart = Index().OffsetOf(CPoint(0, nLine));
    // The end lies before the line break, so an empty line gives nEnd equal to nStart.
    nEnd = Index().OffsetOf(CPoint(m_view.GetBuffer()->LineLength(nLine), nLine));
}

CRect CTextViewAccess::CharacterRect(int64_t nOffset)
{
    if (!m_view.GetBuffer())
        return CRect();
    const CPoint pos = Index().PosAt(nOffset);
    const CPoint pt = m_view.PosToPoint(pos);
    const CTextBuffer& buffer = *m_view.GetBuffer();
    int nCells = 1;
    if (pos.x < buffer.LineLength(pos.y)) {
        const char* pChars = buffer.LineChars(pos.y);
        const int nNext = pos.x + CUtf8::CharLength(pChars + pos.x, pChars + buffer.LineLength(pos.y));
        // A character may span several columns: one from column 2 to column 8 gets six cells. One
        // that takes up no column still gets one cell, as does a position at the line end.
        nCells = std::max(1, m_view.ColumnOfChar(pos.y, nNext) - m_view.ColumnOfChar(pos.y, pos.x));
    }
    return CRect(pt.x, pt.y, pt.x + nCells * m_view.CellWidth(), pt.y + m_view.RowHeight());
}

int64_t CTextViewAccess::OffsetAtPoint(CPoint ptClient)
{
    return m_view.GetBuffer() ? Index().OffsetOf(m_view.PointToPos(ptClient)) : 0;
}

void CTextViewAccess::ScrollToOffset(int64_t nOffset)
{
    if (m_view.GetBuffer())
        m_view.BringIntoView(Index().PosAt(nOffset));
}

bool CTextViewAccess::IsEditable()
{
    return m_view.CanEdit();
}

bool CTextViewAccess::ReplaceText(int64_t nStart, int64_t nEnd, const std::string& strText)
{
    // Equal offsets pass and make a plain insertion; a reversed range is refused.
    if (!IsEditable() || nEnd < nStart)
        return false;
    std::string strLines;
    CTextView::LinesFromDesktop(strText, strLines);
    return m_view.ReplaceRangeForTools(Index().PosAt(nStart), Index().PosAt(nEnd), strLines);
}
