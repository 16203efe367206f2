// The Replace command of the edit view.

#include "textview/CTextEditView.h"

#include "platform/Profile.h"
#include "textview/CReplaceDlg.h"

namespace {

constexpr const char* REPLACE_SECTION = "Editor\\Replace";

} // namespace

// A selection the dialog was opened with is its range, which follows the
// replacements made in it, and is selected again afterwards. (Moving the
// selection's ends with each edit would drop a last match that ends where
// the selection ends: its removal pulls the end to the match's start.)
void CTextEditView::OnEditReplace()
{
    if (!CanEdit())
        return;
    CReplaceDlg dlg(this);
    dlg.m_bCaseSensitive = GetProfileInt(REPLACE_SECTION, "MatchCase", 0) != 0;
    dlg.m_bWholeWords = GetProfileInt(REPLACE_SECTION, "WholeWord", 0) != 0;
    dlg.m_strPattern = GetProfileString(REPLACE_SECTION, "FindWhat");
    dlg.m_strReplacement = GetProfileString(REPLACE_SECTION, "ReplaceWith");
    if (HasSelection()) {
        CPoint ptLow, ptHigh;
        SelectionBounds(ptLow, ptHigh);
        dlg.m_session.OpenInRange(ptLow, ptHigh);
        dlg.m_nReplaceScope = 0;
    } else {
        dlg.m_nReplaceScope = 1;
        dlg.m_session.OpenAt(CaretPos());
    }

    ShowSelectionAlways(true);
    dlg.DoModal();
    ShowSelectionAlways(false);

    if (dlg.m_session.IsRangeAllowed()) {
        const CPoint ptStart = dlg.m_session.RangeStart();
        const CPoint ptEnd = dlg.m_session.RangeEnd();
        SetSelAnchor(ptStart);
        ChangeSelection(ptStart, ptEnd);
        PlaceCaret(ptEnd);
    }
    WriteProfileInt(REPLACE_SECTION, "MatchCase", dlg.m_bCaseSensitive);
    WriteProfileInt(REPLACE_SECTION, "WholeWord", dlg.m_bWholeWords);
    WriteProfileString(REPLACE_SECTION, "FindWhat", dlg.m_strPattern);
    WriteProfileString(REPLACE_SECTION, "ReplaceWith", dlg.m_strReplacement);
}
