// The Replace command of the edit view.

#include "textview/CTextEditView.h"

#include "framework/Profile.h"
#include "textbuffer/EditHints.h"
#include "textview/CReplaceDlg.h"

namespace {

constexpr const char* REPLACE_SECTION = "Editor\\Replace";

} // namespace

// A selection the dialog was opened with is its range, and is selected
// again afterwards, its ends moved across the replacements.
void CTextEditView::OnEditReplace()
{
    if (!CanEdit())
        return;
    CReplaceDlg dlg(this);
    dlg.m_bCaseSensitive = GetProfileInt(REPLACE_SECTION, "MatchCase", 0) != 0;
    dlg.m_bWholeWords = GetProfileInt(REPLACE_SECTION, "WholeWord", 0) != 0;
    dlg.m_bRegex = GetProfileInt(REPLACE_SECTION, "RegularExpression", 0) != 0;
    dlg.m_strPattern = GetProfileString(REPLACE_SECTION, "FindWhat");
    dlg.m_strReplacement = GetProfileString(REPLACE_SECTION, "ReplaceWith");
    if (HasSelection()) {
        SelectionBounds(m_ptKeptSelFrom, m_ptKeptSelTo);
        m_bSelectionSaved = true;
        m_bKeptToAtRemovalEnd = false;
        dlg.m_session.OpenInRange(m_ptKeptSelFrom, m_ptKeptSelTo);
        dlg.m_nReplaceScope = 0;
    } else {
        dlg.m_nReplaceScope = 1;
        dlg.m_session.OpenAt(CaretPos());
    }

    ShowSelectionAlways(true);
    dlg.DoModal();
    ShowSelectionAlways(false);

    if (m_bSelectionSaved) {
        m_bSelectionSaved = false;
        SetSelAnchor(m_ptKeptSelFrom);
        ChangeSelection(m_ptKeptSelFrom, m_ptKeptSelTo);
        PlaceCaret(m_ptKeptSelTo);
    }
    WriteProfileInt(REPLACE_SECTION, "MatchCase", dlg.m_bCaseSensitive);
    WriteProfileInt(REPLACE_SECTION, "WholeWord", dlg.m_bWholeWords);
    WriteProfileInt(REPLACE_SECTION, "RegularExpression", dlg.m_bRegex);
    WriteProfileString(REPLACE_SECTION, "FindWhat", dlg.m_strPattern);
    WriteProfileString(REPLACE_SECTION, "ReplaceWith", dlg.m_strReplacement);
}

void CTextEditView::OnBufferChanged(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine)
{
    CTextView::OnBufferChanged(pSource, pHint, dwHints, nLine);
    if (m_bSelectionSaved && pHint)
        KeepSelectionAcross(*pHint);
}

// A replacement removes a match and inserts its text where it stood. An end
// inside the match goes to the replacement's start; an end at the match's
// end stays after the replacement, so that a selection covering a match
// covers its replacement.
void CTextEditView::KeepSelectionAcross(const CEditHint& hint)
{
    hint.AdjustPoint(m_ptKeptSelFrom);
    const bool bFollowsInsertion = hint.IsInsertion() && m_bKeptToAtRemovalEnd && hint.ptFrom == m_ptKeptSelTo;
    m_bKeptToAtRemovalEnd = !hint.IsInsertion() && hint.ptTo == m_ptKeptSelTo;
    if (bFollowsInsertion)
        m_ptKeptSelTo = hint.ptTo;
    else
        hint.AdjustPoint(m_ptKeptSelTo);
}
