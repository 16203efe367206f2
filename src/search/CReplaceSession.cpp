// Find Next, Replace and Replace All of one pattern over a buffer, which the
// Replace dialog drives.

#include "search/CReplaceSession.h"

#include "base/CUtf8.h"
#include "search/CLineMatcher.h"
#include "search/CRegexMatcher.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"
#include "textbuffer/TextBufferDefs.h"

CReplaceSession::CReplaceSession(CTextBuffer& buffer, ITextBufferView* pSource) : m_buffer(buffer), m_pSource(pSource)
{
}

CReplaceSession::~CReplaceSession() = default;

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
    dwOptions &= SEARCH_MATCH_CASE | SEARCH_WHOLE_WORD | SEARCH_REGEX;
    if (!m_pMatcher || strPattern != m_strPattern || dwOptions != m_dwOptions) {
        m_strPatternError.clear();
        m_pMatcher = CTextSearch::MakeMatcher(strPattern, dwOptions, &m_strPatternError);
        m_pRegex = dwOptions & SEARCH_REGEX ? static_cast<const CRegexMatcher*>(m_pMatcher.get()) : nullptr;
    }
    m_strPattern = strPattern;
    m_strReplacement = strReplacement;
    m_dwOptions = dwOptions;
    m_bInRange = bInRange && m_bRangeAllowed;
}

// Forward from m_ptMatch, without wrapping. After a failure the next search
// starts again at the start of the scope.
bool CReplaceSession::SearchStep(bool bNotEmptyAtStart)
{
    const CTextSearch search(m_buffer);
    const uint32_t dwOptions = m_dwOptions | (bNotEmptyAtStart ? SEARCH_NOT_EMPTY_AT_START : 0);
    m_bHaveMatch = m_pMatcher
        && (m_bInRange ? search.FindInRange(*m_pMatcher, m_ptMatch, m_ptRangeStart, m_ptRangeEnd, dwOptions, false,
                                            m_ptMatch, &m_nMatchLength)
                       : search.FindInText(*m_pMatcher, m_ptMatch, dwOptions, false, m_ptMatch, &m_nMatchLength));
    if (m_bHaveMatch)
        m_bReplaced = false;
    else
        m_ptRestart = m_bInRange ? m_ptRangeStart : CPoint(0, 0);
    return m_bHaveMatch;
}

// After a match of no characters the next one is looked for from the same
// place, but must not be empty there.
bool CReplaceSession::FindNext()
{
    bool bNotEmpty = false;
    if (!m_bHaveMatch)
        m_ptMatch = m_ptRestart;
    else if (m_nMatchLength == 0)
        bNotEmpty = true;
    else
        m_ptMatch.x = CUtf8::NextChar(m_buffer.LineChars(m_ptMatch.y), m_buffer.LineLength(m_ptMatch.y), m_ptMatch.x);
    return SearchStep(bNotEmpty);
}

bool CReplaceSession::Replace()
{
    if (m_bHaveMatch) {
        if (!ReplaceMatch())
            return true;
    } else {
        m_ptMatch = m_ptRestart;
    }
    return SearchStep(m_bReplaced && m_bReplacedEmpty);
}

bool CReplaceSession::ReplaceAll(const StepFunc& fnStep)
{
    if (!m_bHaveMatch) {
        m_ptMatch = m_ptRestart;
        if (!SearchStep(false))
            return false;
    }
    do {
        if (!fnStep() || !ReplaceMatch())
            return true;
    } while (SearchStep(m_bReplacedEmpty));
    return false;
}

// One undo group, so that an undo never shows a text half replaced. The
// range's ends move as a view's positions do (an end inside the match goes
// to its start, never before it), and the next search starts after the
// inserted text, so a replacement that holds the pattern is not matched
// again.
bool CReplaceSession::ReplaceMatch()
{
    const char* pLine = m_buffer.LineChars(m_ptMatch.y);
    std::string strExpanded;
    m_strReplacementError.clear();
    if (m_pRegex
        && !m_pRegex->Expand(pLine, m_buffer.LineLength(m_ptMatch.y), m_ptMatch.x, m_nMatchLength, m_strReplacement,
                             strExpanded, m_strReplacementError))
        return false;
    const std::string& strText = m_pRegex ? strExpanded : m_strReplacement;
    const int nMatchEnd = m_ptMatch.x + m_nMatchLength;
    CPoint ptEnd;
    m_buffer.OpenStepGroup(false);
    m_buffer.RemoveRange(m_pSource, m_ptMatch.y, m_ptMatch.x, m_ptMatch.y, nMatchEnd, EA_REPLACE);
    m_buffer.InsertString(m_pSource, m_ptMatch.y, m_ptMatch.x, strText.c_str(), ptEnd.y, ptEnd.x, EA_REPLACE);
    m_buffer.CloseStepGroup(m_pSource);
    if (m_bRangeAllowed)
        for (CPoint* pEnd : {&m_ptRangeStart, &m_ptRangeEnd}) {
            CRemoveHint(m_ptMatch, CPoint(nMatchEnd, m_ptMatch.y)).AdjustPoint(*pEnd);
            CInsertHint(m_ptMatch, ptEnd).AdjustPoint(*pEnd);
        }
    m_bReplaced = true;
    m_bReplacedEmpty = m_nMatchLength == 0;
    m_ptReplaced = m_ptMatch;
    m_nReplacedLength = static_cast<int>(strText.size());
    m_ptMatch = ptEnd;
    return true;
}
