// Find, Find Next and Find Previous: the search each view remembers.

#include "textview/CTextView.h"

#include "framework/CCmdUI.h"
#include "framework/Profile.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "search/CLineMatcher.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textview/CFindDlg.h"

#include <cstring>
#include <memory>

namespace {

// The last dialog's pattern and options are kept under this section, but not its direction; a view
// that has not searched yet starts from them.
constexpr const char* FIND_SECTION = "Editor\\Find";

} // namespace

// Downward searches start at the caret, upward ones at the low end of the selection, so that going
// up begins before the selected text and not inside it.
CPoint CTextView::SearchStart(uint32_t dwOptions)
{
    if (!(dwOptions & SEARCH_UP))
        return m_ptCaret;
    CPoint ptLow, ptHigh;
    SelectionBounds(ptLow, ptHigh);
    return ptLow;
}

// The pattern is put in as it is, not as a format: a '%' in it stays.
void CTextView::ReportNotFound(const std::string& strPattern)
{
    std::string strText = LoadResString(IDS_FIND_NOT_FOUND);
    // The resource string must contain "%s": without it find returns npos and replace throws
    // std::out_of_range.
    strText.replace(strText.find("%s"), 2, strPattern);
    AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}

void CTextView::ReportBadPattern(UINT nMessageID, const std::string& strReason)
{
    std::string strText = LoadResString(nMessageID);
    strText.replace(strText.find("%s"), 2, strReason);
    AfxMessageBox(strText, MB_OK | MB_ICONWARNING);
}

void CTextView::ShowSelectionAlways(bool bShow)
{
    m_bShowSelAlways = bShow;
    // Changing the flag draws nothing by itself, so the rows the selection covers are repainted.
    if (HasSelection())
        RepaintRows(m_ptSelFrom.y, m_ptSelTo.y);
}

void CTextView::OnEditFind()
{
    CFindDlg dlg(this);
    // This view's own last search takes precedence over the saved settings, which other views may
    // have written since.
    if (m_bHaveLastSearch) {
        dlg.m_bCaseSensitive = m_dwLastSearchOptions & SEARCH_MATCH_CASE;
        dlg.m_bWholeWords = m_dwLastSearchOptions & SEARCH_WHOLE_WORD;
        dlg.m_nFindDirection = m_dwLastSearchOptions & SEARCH_UP ? 0 : 1;
        dlg.m_bRegex = m_dwLastSearchOptions & SEARCH_REGEX;
        dlg.m_strPattern = m_strLastPattern;
    } else {
        dlg.m_bCaseSensitive = GetProfileInt(FIND_SECTION, "MatchCase", 0) != 0;
        dlg.m_bWholeWords = GetProfileInt(FIND_SECTION, "WholeWord", 0) != 0;
        dlg.m_bRegex = GetProfileInt(FIND_SECTION, "RegularExpression", 0) != 0;
        dlg.m_nFindDirection = 1;
        dlg.m_strPattern = GetProfileString(FIND_SECTION, "FindWhat");
    }
    CPoint ptLow, ptHigh;
    SelectionBounds(ptLow, ptHigh);
    // Text selected within one line replaces the remembered pattern; a selection over several
    // lines leaves it alone.
    if (ptLow != ptHigh && ptLow.y == ptHigh.y) {
        const char* pChars = LineChars(ptLow.y);
        dlg.m_strPattern.assign(pChars + ptLow.x, ptHigh.x - ptLow.x);
        // Cuts the pattern at its first NUL byte: five selected bytes "ab", NUL, "cd" leave "ab".
        dlg.m_strPattern.resize(std::strlen(dlg.m_strPattern.c_str()));
    }
    // The same two starting points as in SearchStart, handed over together because the direction
    // can still change in the dialog.
    dlg.m_ptSearchFrom = m_ptCaret;
    dlg.m_ptSearchFromUp = ptLow;

    ShowSelectionAlways(true);
    dlg.DoModal();
    ShowSelectionAlways(false);

    // DoModal's result is not consulted, so pattern and options are remembered however the dialog
    // was closed.
    m_bHaveLastSearch = true;
    m_strLastPattern = dlg.m_strPattern;
    m_dwLastSearchOptions = (dlg.m_bCaseSensitive ? SEARCH_MATCH_CASE : 0)
        | (dlg.m_bWholeWords ? SEARCH_WHOLE_WORD : 0) | (dlg.m_nFindDirection == 0 ? SEARCH_UP : 0)
        | (dlg.m_bRegex ? SEARCH_REGEX : 0);
    WriteProfileInt(FIND_SECTION, "MatchCase", dlg.m_bCaseSensitive);
    WriteProfileInt(FIND_SECTION, "WholeWord", dlg.m_bWholeWords);
    WriteProfileInt(FIND_SECTION, "RegularExpression", dlg.m_bRegex);
    WriteProfileString(FIND_SECTION, "FindWhat", dlg.m_strPattern);
}

void CTextView::OnEditRepeat()
{
    if (!m_bHaveLastSearch)
        return;
    // The matcher is built anew from the remembered pattern on each call; a null result means the
    // pattern was refused, with the reason in strError.
    std::string strError;
    const std::unique_ptr<CLineMatcher> pMatcher
        = CTextSearch::MakeMatcher(m_strLastPattern, m_dwLastSearchOptions, &strError);
    if (!pMatcher) {
        ReportBadPattern(IDS_REGEX_INVALID, strError);
        return;
    }
    // A regular expression's match of no characters at the caret is the
    // one found last: the search moves on.
    const uint32_t dwOptions
        = m_dwLastSearchOptions | (m_dwLastSearchOptions & SEARCH_REGEX ? SEARCH_NOT_EMPTY_AT_START : 0);
    CPoint ptFound;
    int nFoundLength;
    // A view without a buffer skips the search and reports the pattern as not found.
    if (m_pBuffer
        && CTextSearch(*m_pBuffer).FindInText(*pMatcher, SearchStart(dwOptions), dwOptions, true, ptFound,
                                              &nFoundLength))
        HighlightRange(ptFound, nFoundLength);
    else
        ReportNotFound(m_strLastPattern);
}

// Runs the repeat with the direction bit flipped, so after an upward search this one goes down.
// The options are put back afterwards; otherwise a second call would reverse direction again.
void CTextView::OnFindPrevious()
{
    const uint32_t dwOptions = m_dwLastSearchOptions;
    m_dwLastSearchOptions ^= SEARCH_UP;
    OnEditRepeat();
    m_dwLastSearchOptions = dwOptions;
}

void CTextView::OnUpdateEditRepeat(CCmdUI* pCmdUI)
{
    // The same flag that OnEditRepeat checks before it does anything.
    pCmdUI->Enable(m_bHaveLastSearch);
}
