#include "search/CReplaceSession.h"

#include "base/CUtf8.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"
#include "textbuffer/TextBufferDefs.h"

void CReplaceSession::OpenInRange(CPoint ptRangeStart, CPoint ptRangeEnd)
{
    m_ptRangeStart = ptRangeStart;
    m_ptRangeEnd = ptRangeEnd;
    m_ptRestart = ptRangeStart;
    m_bRangeAllowed = true;
    m_bHaveMatch = false;
}

void CReplaceSession::OpenAt(CPoint ptRestart)
{
    m_ptRestart = ptRestart;
    m_bRangeAllowed = false;
    m_bHaveMatch = false;
}

void CReplaceSession::SetSearch(const std::string& strPattern, const std::string& strReplacement,
                                uint32_t dwOptions, bool bInRange)
{
    m_strPattern = strPattern;
    m_strReplacement = strReplacement;
    m_dwOptions = dwOptions & (SEARCH_MATCH_CASE | SEARCH_WHOLE_WORD);
    m_bInRange = bInRange && m_bRangeAllowed;
}

// Forward from m_ptMatch, without wrapping. After a failure the next search
// starts again at the start of the scope.
bool CReplaceSession::SearchStep()
{
    const CTextSearch search(m_buffer);
    m_bHaveMatch = m_bInRange
        ? search.FindInRange(m_strPattern.c_str(), m_ptMatch, m_ptRangeStart, m_ptRangeEnd, m_dwOptions, false,
                             m_ptMatch, &m_nMatchLength)
        : search.FindInText(m_strPattern.c_str(), m_ptMatch, m_dwOptions, false, m_ptMatch, &m_nMatchLength);
    if (m_bHaveMatch)
        m_bReplaced = false;
    else
        m_ptRestart = m_bInRange ? m_ptRangeStart : CPoint(0, 0);
    return m_bHaveMatch;
}

bool CReplaceSession::FindNext()
{
    if (m_bHaveMatch)
        m_ptMatch.x = CUtf8::NextChar(m_buffer.LineChars(m_ptMatch.y), m_buffer.LineLength(m_ptMatch.y), m_ptMatch.x);
    else
        m_ptMatch = m_ptRestart;
    return SearchStep();
}

bool CReplaceSession::Replace()
{
    if (m_bHaveMatch)
        ReplaceMatch();
    else
        m_ptMatch = m_ptRestart;
    return SearchStep();
}

bool CReplaceSession::ReplaceAll(const StepFunc& fnStep)
{
    if (!m_bHaveMatch) {
        m_ptMatch = m_ptRestart;
        if (!SearchStep())
            return false;
    }
    do {
        if (!fnStep())
            return true;
        ReplaceMatch();
    } while (SearchStep());
    return false;
}

// One undo group, so that an undo never shows a text half replaced. The
// range's ends move as a view's positions do (an end inside the match goes
// to its start, never before it), and the next search starts after the
// inserted text, so a replacement that holds the pattern is not matched
// again.
void CReplaceSession::ReplaceMatch()
{
    const int nMatchEnd = m_ptMatch.x + MatchLength();
    CPoint ptEnd;
    m_buffer.OpenStepGroup(false);
    m_buffer.RemoveRange(m_pSource, m_ptMatch.y, m_ptMatch.x, m_ptMatch.y, nMatchEnd, EA_REPLACE);
    m_buffer.InsertString(m_pSource, m_ptMatch.y, m_ptMatch.x, m_strReplacement.c_str(), ptEnd.y, ptEnd.x,
                          EA_REPLACE);
    m_buffer.CloseStepGroup(m_pSource);
    if (m_bRangeAllowed)
        for (CPoint* pEnd : {&m_ptRangeStart, &m_ptRangeEnd}) {
            CRemoveHint(m_ptMatch, CPoint(nMatchEnd, m_ptMatch.y)).AdjustPoint(*pEnd);
            CInsertHint(m_ptMatch, ptEnd).AdjustPoint(*pEnd);
        }
    m_bReplaced = true;
    m_ptReplaced = m_ptMatch;
    m_ptMatch.x += ReplacedLength();
}
