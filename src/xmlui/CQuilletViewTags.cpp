// The XML view's tags: the highlight of the tag that pairs with the one at
// the caret, Go To Matching Tag, and the end tag completed after "</".

#include "xmlui/CQuilletView.h"

#include "framework/CCmdUI.h"
#include "framework/CFrameWnd.h"
#include "framework/CTaskProgress.h"
#include "framework/Profile.h"
#include "platform/CDC.h"
#include "platform/CWndView.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "xml/CTagScan.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr const char* TAGS_SECTION = "Editor\\Tags";
constexpr const char* CLOSE_TAGS_ENTRY = "CloseAutomatically";

} // namespace

void CQuilletView::LoadTagSettings()
{
    m_bCloseTags = GetProfileInt(TAGS_SECTION, CLOSE_TAGS_ENTRY, 1) != 0;
}

// Edits and moves come in bursts (a Replace All, a held key): the partner
// is looked for once they are over.
void CQuilletView::OnCaretPlaced()
{
    if (m_bTagHighlightPending)
        return;
    m_bTagHighlightPending = true;
    QTimer::singleShot(0, GetWnd(), [this] { UpdateTagHighlight(); });
}

void CQuilletView::UpdateTagHighlight()
{
    m_bTagHighlightPending = false;
    if (!m_pBuffer)
        return;
    std::optional<TAGNAME> old;
    if (!m_tagHighlight.Update(*m_pBuffer, CaretPos(), old))
        return;
    if (old && old->ptOpen.y < LineCount())
        RepaintRows(old->ptOpen.y, old->ptOpen.y);
    if (const TAGNAME* pShown = m_tagHighlight.Shown(*m_pBuffer))
        RepaintRows(pShown->ptOpen.y, pShown->ptOpen.y);
}

void CQuilletView::PaintLineText(CDC& dc, const CRect& rc, int nLine)
{
    CTextEditView::PaintLineText(dc, rc, nLine);
    const TAGNAME* pTag = m_pBuffer && nLine >= 0 ? m_tagHighlight.Shown(*m_pBuffer) : nullptr;
    if (pTag && pTag->ptOpen.y == nLine)
        PaintMatchingTag(dc, rc, *pTag);
}

// The name is drawn again over its own cells, unless the selection shows
// over it.
void CQuilletView::PaintMatchingTag(CDC& dc, const CRect& rc, const TAGNAME& tag)
{
    const int nLine = tag.ptOpen.y;
    const int nFrom = tag.nNameStart;
    const int nTo = nFrom + tag.nNameLength;
    if (m_bHasFocus || m_bShowSelAlways) {
        CPoint ptLow, ptHigh;
        SelectionBounds(ptLow, ptHigh);
        if (ptLow < CPoint(nTo, nLine) && CPoint(nFrom, nLine) < ptHigh)
            return;
    }
    const int nLeft = rc.left + (ColumnOfChar(nLine, nFrom) - m_nFirstColumn) * CellWidth();
    if (nLeft >= rc.right)
        return;
    dc.SetBkColor(ColourOf(CI_MATCHING_TAG));
    dc.SetTextColor(ColourOf(CI_TAG));
    dc.SelectObject(FontVariant(IsItalicIndex(CI_TAG), IsBoldIndex(CI_TAG)));
    dc.ExtTextOut(nLeft, rc.top, rc, LineChars(nLine) + nFrom, nTo - nFrom);
}

// The caret goes to the same place in the partner's name. The scan has no
// bound; a long one shows its progress and can be cancelled.
void CQuilletView::OnGoToMatchingTag()
{
    if (!m_pBuffer)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    CTaskProgress progress(LoadResString(IDS_FINDING_MATCHING_TAG));
    CTagScan scan(*m_pBuffer, CTagScan::kNoBound,
                  [&progress](uint64_t nDone, uint64_t nTotal) { return progress.Step(nDone, nTotal); });
    TAGNAME tag, partner;
    CTagScan::RESULT result = scan.TagAt(CaretPos(), tag);
    if (result == CTagScan::NONE) {
        if (pFrame)
            pFrame->SetMessageText(LoadResString(IDS_NOT_ON_TAG));
        return;
    }
    if (result == CTagScan::FOUND)
        result = scan.PartnerOf(tag, partner);
    if (result != CTagScan::FOUND) {
        if (result == CTagScan::NONE && pFrame)
            pFrame->SetMessageText(FormatPrompt(IDS_NO_MATCHING_TAG, scan.NameOf(tag)));
        return;
    }
    const int nInName = std::min(CaretPos().x - tag.nNameStart, partner.nNameLength);
    const CPoint pos(partner.nNameStart + nInName, partner.ptOpen.y);
    SetSelAnchor(pos);
    ChangeSelection(pos, pos);
    PlaceCaret(pos);
    BringIntoView(pos);
}

void CQuilletView::OnUpdateGoToMatchingTag(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pBuffer != nullptr);
}

void CQuilletView::OnCloseTagsAutomatically()
{
    m_bCloseTags = !m_bCloseTags;
    WriteProfileInt(TAGS_SECTION, CLOSE_TAGS_ENTRY, m_bCloseTags);
}

void CQuilletView::OnUpdateCloseTagsAutomatically(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bCloseTags);
}

void CQuilletView::OnChar(const std::string& strText)
{
    CTextEditView::OnChar(strText);
    if (strText == "/" && m_bCloseTags)
        CloseTagAfterSlash();
}

// A '/' just typed after '<' becomes the end tag of the innermost element
// open before them, in the undo group of the '/'. A name right after the
// caret is a start tag being turned into an end tag: it is left alone.
void CQuilletView::CloseTagAfterSlash()
{
    const CPoint c = CaretPos();
    if (!m_pBuffer || HasSelection() || c.x < 2 || !m_pBuffer->ContinuesTyping(c))
        return;
    const char* pChars = LineChars(c.y);
    const bool bNameFollows = c.x < LineLength(c.y) && CTagScan::IsNameStart(pChars[c.x]);
    if (pChars[c.x - 1] != '/' || pChars[c.x - 2] != '<' || bNameFollows)
        return;
    CTagScan scan(*m_pBuffer, CTagHighlight::kBound);
    TAGNAME element;
    if (scan.OpenElementBefore(CPoint(c.x - 2, c.y), element) != CTagScan::FOUND)
        return;
    const std::string strRest = scan.NameOf(element) + ">";
    m_pBuffer->OpenStepGroup(true);
    CPoint e;
    m_pBuffer->InsertString(this, c.y, c.x, strRest.c_str(), e.y, e.x, EA_TYPING);
    CollapseTo(e);
    m_pBuffer->CloseStepGroup(this);
    m_pBuffer->EndTypingRun();
}
