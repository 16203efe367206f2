// The XML view: the text coloured as XML, and the lines it selects for the tree
// and the error reports.

#include "xmlui/CQuilletView.h"

#include "base/CTextSteps.h"
#include "framework/CCmdUI.h"
#include "framework/CFrameWnd.h"
#include "platform/CWndView.h"
#include "res/StringTable.h"
#include "xml/CQuilletDoc.h"
#include "xml/CShowXmlLineMessage.h"
#include "xmlui/CLeftView.h"
#include "xmlui/CXmlScanner.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

constexpr unsigned WHEEL_DELTA = 120;
// The "Editor" pop-up of the pop-up menus.
constexpr int EDITOR_POPUP = 1;

} // namespace

CQuilletDoc* CQuilletView::GetDocument() const
{
    return static_cast<CQuilletDoc*>(CView::GetDocument());
}

void CQuilletView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The view has its own scroll bars although it sits in a splitter.
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    CTextEditView::PreCreateWindow(cs);
}

void CQuilletView::OnCreate()
{
    CTextEditView::OnCreate();
    GetWnd()->setAccessibleName(QString::fromUtf8(LoadResString(IDS_NAME_XML_TEXT)));
    LoadTagSettings();
}

CTextBuffer* CQuilletView::FindBuffer()
{
    return GetDocument() ? &GetDocument()->TextBuffer() : nullptr;
}

void CQuilletView::OnInitialUpdate()
{
    CTextEditView::OnInitialUpdate();
    if (GetDocument())
        ApplyViewFont(ChosenViewFont(GetDocument()->EditorFont()));
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetMessageText(GetDocument()->GetPathName());
}

// A reload keeps the caret and the first line shown where they still exist.
void CQuilletView::OnUpdate(CView* pSender, long lHint, void* pHint)
{
    auto* pPlace = static_cast<RELOADPLACE*>(pHint);
    if (lHint == HINT_KEEP_PLACE && pPlace) {
        *pPlace = {CaretPos().y, CaretPos().x, FirstRow()};
    } else if (lHint == HINT_RESTORE_PLACE && pPlace) {
        // After the line the new tree's selection shows, which is posted.
        QTimer::singleShot(0, GetWnd(), [this, place = *pPlace] { RestorePlace(place); });
        CTextEditView::OnUpdate(pSender, 0, nullptr);
    } else {
        CTextEditView::OnUpdate(pSender, lHint, pHint);
    }
}

void CQuilletView::RestorePlace(const RELOADPLACE& place)
{
    if (LineCount() == 0)
        return;
    const int nLine = std::min(place.nCaretLine, LineCount() - 1);
    int nChar = std::min(place.nCaretChar, LineLength(nLine));
    while (nChar > 0 && (static_cast<unsigned char>(LineChars(nLine)[nChar]) & 0xC0) == 0x80)
        --nChar; // not inside a character
    const CPoint ptCaret(nChar, nLine);
    ChangeSelection(ptCaret, ptCaret);
    SetSelAnchor(ptCaret);
    PlaceCaret(ptCaret);
    ScrollRowsTo(std::min(place.nFirstRow, LineCount() - 1), true);
}

ScanState CQuilletView::ScanLine(ScanState state, int nLine, CColourRuns* pRuns)
{
    return CXmlScanner::ScanLine(state, LineChars(nLine), LineLength(nLine), pRuns);
}

ScanState CQuilletView::ScanLineFrom(ScanCursor& cursor, int nLine, int nStop, CColourRuns* pRuns)
{
    return CXmlScanner::ScanFrom(cursor, LineChars(nLine), LineLength(nLine), nStop, pRuns);
}

const CMDMAP* CQuilletView::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnUpdateCommand(ID_INDICATOR_READ, &CQuilletView::OnUpdateModifiedPane),
        OnCommand(ID_XML_FIND_IN_TREE, &CQuilletView::OnFindInTree, &CQuilletView::OnUpdateFindInTree),
        OnCommand(ID_XML_GOTO_MATCHING_TAG, &CQuilletView::OnGoToMatchingTag, &CQuilletView::OnUpdateGoToMatchingTag),
        OnCommand(ID_XML_CLOSE_TAGS, &CQuilletView::OnCloseTagsAutomatically,
                  &CQuilletView::OnUpdateCloseTagsAutomatically),
    };
    static const CMDMAP s_map = {CTextEditView::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CQuilletView::OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage)
{
    if (pMessage->Message() == WM_SHOWXMLLINE)
        OnShowXmlLine(static_cast<const CShowXmlLineMessage&>(*pMessage));
    else
        CTextEditView::OnPostedMessage(std::move(pMessage));
}

// The record may be older than the text: its line may be gone or shorter
// now, so the span is clamped to the text and to whole characters. A line
// shown for the tree leaves the keyboard in the tree, its selection showing.
void CQuilletView::OnShowXmlLine(const CShowXmlLineMessage& message)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && message.TakesFocus()) {
        pFrame->SetActiveView(this);
    } else if (!m_bHasFocus) {
        m_bShowingLineForOthers = true;
        ShowSelectionAlways(true);
    }

    const SHOWLINEINFO& info = message.Info();
    const int nLine = std::clamp(info.ptStart.y, 0, LineCount() - 1);
    const int nLen = LineLength(nLine);
    const int nStart = std::clamp(info.ptStart.x, 0, nLen);
    int nEnd = nStart + std::clamp(info.nLength, 0, nLen - nStart);
    if (nEnd > nStart && nEnd < nLen)
        nEnd = CTextSteps::NextChar(LineChars(nLine), nLen, CTextSteps::PrevChar(LineChars(nLine), nEnd));
    HighlightRange(CPoint(nStart, nLine), nEnd - nStart);

    if (message.Text() && pFrame)
        pFrame->SetMessageText(*message.Text());
}

void CQuilletView::OnSetFocus()
{
    CTextEditView::OnSetFocus();
    if (m_bShowingLineForOthers) {
        m_bShowingLineForOthers = false;
        ShowSelectionAlways(false);
    }
}

// The lines per notch follow the desktop; a part of a notch too small for
// one line is dropped. (This desktop has no page-per-notch setting.) A wheel
// turned sideways is left to the horizontal scroll bar.
bool CQuilletView::OnMouseWheel(unsigned nFlags, int nDelta, CPoint pt)
{
    if (CTextEditView::OnMouseWheel(nFlags, nDelta, pt))
        return true; // a zoom
    if (nDelta == 0)
        return false;
    const int nLines = QApplication::wheelScrollLines();
    const unsigned nCount = unsigned(std::abs(nDelta)) * unsigned(std::max(nLines, 0)) / WHEEL_DELTA;
    for (unsigned i = 0; i < nCount; ++i)
        OnVScroll(nDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

void CQuilletView::OnContextMenu(CPoint ptScreen)
{
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->TrackPopupMenu(IDR_POPUPS, EDITOR_POPUP, ptScreen);
}

// Read-only comes before modified.
void CQuilletView::OnUpdateModifiedPane(CCmdUI* pCmdUI)
{
    if (m_pBuffer && m_pBuffer->IsReadOnly())
        pCmdUI->SetText(LoadResString(IDS_PANE_READ_ONLY));
    else if (m_pBuffer && GetDocument()->IsModified())
        pCmdUI->SetText(LoadResString(IDS_PANE_MODIFIED));
    else {
        pCmdUI->Enable(false);
        return;
    }
    pCmdUI->Enable(true);
}

// Selects the tree item of the caret line and shows its path. When the
// selection changes, the tree pane sends the XML view to the item's line.
void CQuilletView::OnFindInTree()
{
    CQuilletDoc* pDoc = GetDocument();
    CLeftView* pTree = FindTreePane();
    if (!pDoc || !pTree)
        return;
    const HTREEITEM hTop = pDoc->ElementTree().GetRootItem();
    if (!hTop)
        return;
    const HTREEITEM hItem = pDoc->FindItemForLine(CaretPos().y + 1, hTop);
    if (!hItem)
        return;
    pTree->SelectItem(hItem);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetMessageText(pDoc->ItemPath(hItem));
}

// Only while the text is the active pane.
void CQuilletView::OnUpdateFindInTree(CCmdUI* pCmdUI)
{
    const CFrameWnd* pFrame = GetParentFrame();
    pCmdUI->Enable(pFrame && pFrame->GetActiveView() == this);
}

CLeftView* CQuilletView::FindTreePane() const
{
    if (!GetDocument())
        return nullptr;
    for (CView* pView : GetDocument()->GetViews()) {
        if (auto* pTree = dynamic_cast<CLeftView*>(pView))
            return pTree;
    }
    return nullptr;
}
