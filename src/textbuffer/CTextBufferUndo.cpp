// The undo history: recording steps in groups, undo, redo and their names.
#include "textbuffer/CTextBuffer.h"

#include "textbuffer/EditActions.h"
#include "textbuffer/TextSegments.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets of the line breaks in a text copied with CR LF between its lines
// from nLine1 to nLine2: the first one follows the rest of the first line.
std::vector<int> BreakOffsets(const CTextBuffer& buffer, int nLine1, int nChar1, int nLine2)
{
    std::vector<int> arrBreaks;
    arrBreaks.reserve(nLine2 - nLine1);
    int nOffset = buffer.LineLength(nLine1) - nChar1;
    for (int i = nLine1 + 1; i <= nLine2; ++i) {
        arrBreaks.push_back(nOffset);
        nOffset += 2 + buffer.LineLength(i);
    }
    return arrBreaks;
}

// The line-end bits of the lines after the first, which a removal takes
// away with them (the first keeps its own); none when all have the
// document's style.
std::vector<uint8_t> LineEndsAfter(const CTextBuffer& buffer, int nLine1, int nLine2)
{
    std::vector<uint8_t> arrLineEnds;
    for (int i = nLine1 + 1; i <= nLine2; ++i) {
        const uint32_t dwBits = buffer.LineFlags(i) & LINE_END_MASK;
        if (dwBits && arrLineEnds.empty())
            arrLineEnds.resize(nLine2 - nLine1);
        if (dwBits)
            arrLineEnds[i - nLine1 - 1] = static_cast<uint8_t>(dwBits >> LINE_END_SHIFT);
    }
    return arrLineEnds;
}

} // namespace

bool CTextBuffer::InsertString(ITextBufferView* pSource, int nLine, int nChar, const char* pszText, int& nEndLine,
                               int& nEndChar, int nAction)
{
    if (!InsertNoUndo(pSource, nLine, nChar, pszText, nEndLine, nEndChar))
        return false;
    RecordStep(pSource, true, CPoint(nChar, nLine), CPoint(nEndChar, nEndLine), pszText ? pszText : "", {}, nAction);
    return true;
}

bool CTextBuffer::InsertString(ITextBufferView* pSource, int nLine, int nChar, std::string&& strText, int& nEndLine,
                               int& nEndChar, int nAction)
{
    strText.resize(std::strlen(strText.c_str()));
    if (!InsertNoUndo(pSource, nLine, nChar, strText.c_str(), nEndLine, nEndChar))
        return false;
    RecordStep(pSource, true, CPoint(nChar, nLine), CPoint(nEndChar, nEndLine), std::move(strText), {}, nAction);
    return true;
}

bool CTextBuffer::RemoveRange(ITextBufferView* pSource, int nLine1, int nChar1, int nLine2, int nChar2, int nAction)
{
    if (m_bReadOnly)
        return false;
    std::string strText;
    CopyText(nLine1, nChar1, nLine2, nChar2, strText);
    std::vector<int> arrBreaks = BreakOffsets(*this, nLine1, nChar1, nLine2);
    std::vector<uint8_t> arrLineEnds = LineEndsAfter(*this, nLine1, nLine2);
    if (!RemoveNoUndo(pSource, nLine1, nChar1, nLine2, nChar2))
        return false;
    RecordStep(pSource, false, CPoint(nChar1, nLine1), CPoint(nChar2, nLine2), std::move(strText),
               std::move(arrBreaks), nAction, std::move(arrLineEnds));
    return true;
}

void CTextBuffer::RecordStep(ITextBufferView* pSource, bool bInsert, CPoint ptFrom, CPoint ptTo, std::string strText,
                             std::vector<int> arrBreaks, int nAction, std::vector<uint8_t> arrLineEnds)
{
    const bool bOwnGroup = !m_bGroupOpen;
    if (bOwnGroup)
        OpenStepGroup(false);
    PushEditStep(bInsert, ptFrom, ptTo, std::move(strText), std::move(arrBreaks), nAction, std::move(arrLineEnds));
    if (bOwnGroup)
        CloseStepGroup(pSource);
}

void CTextBuffer::OpenStepGroup(bool bJoinPrevious)
{
    m_bGroupOpen = true;
    m_bGroupStartPending = m_nStepPos == 0 || !bJoinPrevious;
    m_bGroupHasSteps = false;
    m_bKeepOpenGroup = false;
    m_bTypingRun = false;
}

// Marks a group start as pending before telling the view, so that steps the
// view records in answer (auto-indent) form a group of their own. A group
// that recorded nothing tells nothing: the last step belongs to an earlier
// command, which has been answered already.
void CTextBuffer::CloseStepGroup(ITextBufferView* pSource)
{
    if (pSource && m_bGroupHasSteps) {
        m_bGroupStartPending = true;
        const EDITSTEP& last = m_arrSteps[m_nStepPos - 1];
        pSource->OnEditAction(last.nAction, last.strText.c_str());
    }
    m_bGroupOpen = false;
    NoteTypingRun();
}

// A group whose last step is typed text can be continued at its end; the
// auto-indent after Enter ends it.
void CTextBuffer::NoteTypingRun()
{
    if (!m_bGroupHasSteps)
        return;
    const EDITSTEP& last = m_arrSteps[m_nStepPos - 1];
    m_bTypingRun = (last.dwStepFlags & STEP_INSERT) && last.nAction == EA_TYPING;
    m_ptTypingRunEnd = last.ptTo;
}

void CTextBuffer::PushEditStep(bool bInsert, CPoint ptFrom, CPoint ptTo, std::string strText,
                               std::vector<int> arrBreaks, int nAction, std::vector<uint8_t> arrLineEnds)
{
    if (m_nStepPos < static_cast<int>(m_arrSteps.size())) {
        m_arrSteps.erase(m_arrSteps.begin() + m_nStepPos, m_arrSteps.end());
        // The saved text was among the forgotten steps: no position gives it back.
        if (m_nSavedStepPos > m_nStepPos)
            m_nSavedStepPos = -1;
    }
    LimitHistory();

    EDITSTEP step;
    step.dwStepFlags = bInsert ? STEP_INSERT : 0;
    if (m_bGroupStartPending || m_arrSteps.empty())
        step.dwStepFlags |= STEP_GROUP_START;
    m_bGroupStartPending = false;
    step.ptFrom = ptFrom;
    step.ptTo = ptTo;
    step.nAction = nAction;
    step.strText = std::move(strText);
    step.arrBreaks = std::move(arrBreaks);
    step.arrLineEnds = std::move(arrLineEnds);
    m_arrSteps.push_back(std::move(step));
    m_nStepPos = static_cast<int>(m_arrSteps.size());
    m_bGroupHasSteps = true;
}

// A full history drops its oldest group, except the steps of the group being
// recorded: a command that takes more steps than the limit (indenting many
// lines) is still undone whole. Once kept, the group is not looked at again
// until the next one opens.
void CTextBuffer::LimitHistory()
{
    if (m_bKeepOpenGroup || static_cast<int>(m_arrSteps.size()) < m_nMaxSteps)
        return;
    const auto itNextGroup = std::find_if(m_arrSteps.begin() + 1, m_arrSteps.end(), [](const EDITSTEP& step) {
        return (step.dwStepFlags & STEP_GROUP_START) != 0;
    });
    if (itNextGroup == m_arrSteps.end() && m_bGroupOpen && m_bGroupHasSteps) {
        m_bKeepOpenGroup = true;
        return;
    }
    DropSteps(static_cast<int>(itNextGroup - m_arrSteps.begin()));
}

// The history then starts with the next complete group, or is empty when
// all steps form one group.
void CTextBuffer::DropSteps(int nDropped)
{
    m_arrSteps.erase(m_arrSteps.begin(), m_arrSteps.begin() + nDropped);
    m_nStepsBefore += static_cast<uint64_t>(nDropped);
    m_nStepPos = static_cast<int>(m_arrSteps.size());
    // The saved position keeps pointing at the same text, if that is still reachable.
    if (m_nSavedStepPos >= 0)
        m_nSavedStepPos = m_nSavedStepPos >= nDropped ? m_nSavedStepPos - nDropped : -1;
}

void CTextBuffer::ClearSteps()
{
    std::deque<EDITSTEP>().swap(m_arrSteps);
    // Position 0 still gives back the saved text if the current one is it.
    m_nSavedStepPos = m_nSavedStepPos == m_nStepPos ? 0 : -1;
    m_nStepsBefore += static_cast<uint64_t>(m_nStepPos);
    m_nStepPos = 0;
    m_bTypingRun = false;
}

bool CTextBuffer::UndoTo(uint64_t nMark, CPoint& ptCaret)
{
    if (m_bGroupOpen)
        CloseStepGroup(nullptr);
    m_bGroupStartPending = true;
    m_bTypingRun = false;
    if (nMark < m_nStepsBefore || nMark > HistoryMark())
        return false;
    if (nMark == HistoryMark())
        return true; // nothing recorded, and the redo steps are still good
    while (HistoryMark() > nMark)
        UndoStep(m_arrSteps[--m_nStepPos], ptCaret);
    m_arrSteps.erase(m_arrSteps.begin() + m_nStepPos, m_arrSteps.end());
    if (m_nSavedStepPos > m_nStepPos)
        m_nSavedStepPos = -1;
    UpdateDirtyAfterUndo();
    return true;
}

void CTextBuffer::MarkSaved()
{
    m_nSavedStepPos = m_nStepPos;
    m_bTypingRun = false;
}

void CTextBuffer::UndoStep(const EDITSTEP& step, CPoint& ptCaret)
{
    if (step.pRewrite) {
        ApplyRewrite(nullptr, *step.pRewrite, false, {}, ptCaret);
    } else if (step.dwStepFlags & STEP_INSERT) {
        RemoveNoUndo(nullptr, step.ptFrom.y, step.ptFrom.x, step.ptTo.y, step.ptTo.x);
        ptCaret = step.ptFrom;
    } else {
        CBreakSegments segments(step.strText, step.arrBreaks, step.arrLineEnds);
        int nEndLine = 0;
        int nEndChar = 0;
        InsertSegments(nullptr, step.ptFrom.y, step.ptFrom.x, segments, nEndLine, nEndChar);
        ptCaret = step.ptTo;
    }
}

void CTextBuffer::RedoStep(const EDITSTEP& step, CPoint& ptCaret)
{
    if (step.pRewrite) {
        ApplyRewrite(nullptr, *step.pRewrite, true, {}, ptCaret);
    } else if (step.dwStepFlags & STEP_INSERT) {
        int nEndLine = 0;
        int nEndChar = 0;
        InsertNoUndo(nullptr, step.ptFrom.y, step.ptFrom.x, step.strText.c_str(), nEndLine, nEndChar);
        ptCaret = step.ptTo;
    } else {
        RemoveNoUndo(nullptr, step.ptFrom.y, step.ptFrom.x, step.ptTo.y, step.ptTo.x);
        ptCaret = step.ptFrom;
    }
}

bool CTextBuffer::UndoGroup(CPoint& ptCaret)
{
    m_bTypingRun = false;
    while (m_nStepPos > 0) {
        const EDITSTEP& step = m_arrSteps[--m_nStepPos];
        UndoStep(step, ptCaret);
        if (step.dwStepFlags & STEP_GROUP_START)
            break;
    }
    UpdateDirtyAfterUndo();
    return true;
}

bool CTextBuffer::RedoGroup(CPoint& ptCaret)
{
    m_bTypingRun = false;
    const int nSteps = static_cast<int>(m_arrSteps.size());
    while (m_nStepPos < nSteps) {
        RedoStep(m_arrSteps[m_nStepPos++], ptCaret);
        if (m_nStepPos == nSteps || (m_arrSteps[m_nStepPos].dwStepFlags & STEP_GROUP_START))
            break;
    }
    UpdateDirtyAfterUndo();
    return true;
}

void CTextBuffer::UpdateDirtyAfterUndo()
{
    if (m_bDirty && m_nSavedStepPos == m_nStepPos)
        SetDirty(false);
    if (!m_bDirty && m_nSavedStepPos != m_nStepPos)
        SetDirty(true);
}

void CTextBuffer::DescribeUndo(std::string& strDesc) const
{
    int i = m_nStepPos - 1;
    while (i > 0 && !(m_arrSteps[i].dwStepFlags & STEP_GROUP_START))
        --i;
    if (i < 0 || !DescribeAction(m_arrSteps[i].nAction, strDesc))
        strDesc.clear();
}

void CTextBuffer::DescribeRedo(std::string& strDesc) const
{
    if (!HasRedo() || !DescribeAction(m_arrSteps[m_nStepPos].nAction, strDesc))
        strDesc.clear();
}

bool CTextBuffer::DescribeAction(int nAction, std::string& strDesc) const
{
    const EDITACTIONNAME* pName = FindEditActionName(nAction);
    if (!pName)
        return false;
    strDesc = pName->pszText;
    return true;
}
