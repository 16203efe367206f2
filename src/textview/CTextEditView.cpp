// Typing, deleting and the overwrite mode of the edit view.

#include "textview/CTextEditView.h"

#include "base/CTextSteps.h"
#include "base/CUtf8.h"
#include "framework/CCmdUI.h"
#include "framework/CInputHold.h"
#include "platform/CWndView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"

#include <algorithm>
#include <iterator>

// Turns edit commands and typed text into insertions and removals in the buffer. Commands come in
// through the command map; typed text comes through OnChar, which lets it wait while edits are
// held, and is then split into characters by TypeText. Removals take their bounds first, collapse
// the caret to the low end and only then change the buffer, while insertions put the caret at the
// end point the buffer hands back. m_bOverwrite changes what Enter and ordinary characters do, and
// step groups decide what one Undo takes back.
const CMDMAP* CTextEditView::GetCommandMap() const
{
    // Backspace, the word deletions and the Tab keys have no update handler here, so their
    // handlers have to check CanEdit themselves.
    static const CMDENTRY s_aEntries[] = {
        OnCommand(ID_EDIT_DELETE, &CTextEditView::OnDeleteForward, &CTextEditView::OnUpdateNeedsEdit),
        OnCommand(ID_EDIT_DELETE_BACK, &CTextEditView::OnDeleteBackward),
        OnCommand(ID_EDIT_DELETE_WORD_BACK, &CTextEditView::OnDeleteWordBackward),
        OnCommand(ID_EDIT_DELETE_WORD, &CTextEditView::OnDeleteWordForward),
        OnCommand(ID_EDIT_SWITCH_OVRMODE, &CTextEditView::OnToggleOverwrite,
                  &CTextEditView::OnUpdateToggleOverwrite),
        OnCommand(ID_EDIT_UNDO, &CTextEditView::OnUndoGroup, &CTextEditView::OnUpdateUndoGroup),
        OnCommand(ID_EDIT_REDO, &CTextEditView::OnRedoGroup, &CTextEditView::OnUpdateRedoGroup),
        OnCommand(ID_EDIT_REPLACE, &CTextEditView::OnEditReplace, &CTextEditView::OnUpdateNeedsEdit),
        OnCommand(ID_EDIT_PASTE, &CTextEditView::OnPasteText, &CTextEditView::OnUpdatePasteText),
        OnCommand(ID_EDIT_CUT, &CTextEditView::OnCutText, &CTextEditView::OnUpdateCutText),
        OnCommand(ID_EDIT_TAB, &CTextEditView::OnIndentKey),
        OnCommand(ID_EDIT_UNTAB, &CTextEditView::OnUnindentKey),
        OnUpdateCommand(ID_INDICATOR_OVR, &CTextEditView::OnUpdateOvrPane),
        OnUpdateCommand(ID_INDICATOR_READ, &CTextEditView::OnUpdateReadOnlyPane),
    };
    static const CMDMAP s_map = {CTextView::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

bool CTextEditView::CanEdit()
{
    return m_pBuffer && !m_pBuffer->IsReadOnly();
}

bool CTextEditView::HoldEdit(std::function<void()> fnEdit)
{
    if (!CInputHold::HoldsEdits())
        return false;
    // fnEdit runs after the caller has returned, so it must capture its text and positions by
    // value. A caller makes the edit itself only when the result is false.
    CInputHold::DeferEdit(GetWnd(), std::move(fnEdit));
    return true;
}

void CTextEditView::ResetViewState()
{
    m_bOverwrite = false;
    CTextView::ResetViewState();
}

void CTextEditView::CollapseTo(CPoint p)
{
    SetSelAnchor(p);
    ChangeSelection(p, p);
    PlaceCaret(p);
    BringIntoView(p);
}

bool CTextEditView::DeleteSelection()
{
    if (!HasSelection())
        return false;
    CPoint ptLow, ptHigh;
    SelectionBounds(ptLow, ptHigh);
    // The bounds were copied first because collapsing empties the selection. The low end lies
    // before the removed text, so the caret's position stays valid after the removal.
    CollapseTo(ptLow);
    m_pBuffer->RemoveRange(this, ptLow.y, ptLow.x, ptHigh.y, ptHigh.x, EA_DELETE_SELECTION);
    return true;
}

bool CTextEditView::ReplaceSelectedText(const char* pszText)
{
    if (!HasSelection())
        return false;
    // The deletion leaves the caret at the low end, which is where the new text goes in.
    // CollapseTo is not used after the insertion because the new text has to stay selected.
    DeleteSelection();
    const CPoint p = CaretPos();
    CPoint e;
    m_pBuffer->InsertString(this, p.y, p.x, pszText, e.y, e.x, EA_REPLACE);
    SetSelAnchor(e);
    ChangeSelection(p, e);
    PlaceCaret(e);
    BringIntoView(e);
    return true;
}

// Characters typed while a mouse button is down are ignored.
void CTextEditView::OnChar(const std::string& strText)
{
    if (CWndView::AsyncButtonState() & (MK_LBUTTON | MK_RBUTTON))
        return;
    if (!HoldEdit([this, strText] { TypeText(strText); }))
        TypeText(strText);
}

void CTextEditView::TypeText(const std::string& strText)
{
    const char* p = strText.data();
    const char* pEnd = p + strText.size();
    while (p < pEnd) {
        const int nLen = CUtf8::CharLength(p, pEnd);
        // Unsigned, because the bytes of a multi-byte UTF-8 character are 128 or more and could be
        // negative as plain char, failing the test against 32. Control characters other than CR
        // are dropped: "a\r\nb" gives a, one Enter and b.
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '\r')
            TypeEnter();
        else if (ch >= 32)
            TypeChar(std::string(p, nLen));
        p += nLen;
    }
}

// In overwrite mode Enter only moves to the start of the next line, except
// on the last line.
void CTextEditView::TypeEnter()
{
    const CPoint ptCaret = CaretPos();
    if (m_bOverwrite && ptCaret.y < LineCount() - 1) {
        CollapseTo(CPoint(0, ptCaret.y + 1));
        return;
    }
    if (!m_pBuffer)
        return;
    m_pBuffer->OpenStepGroup(false);
    if (!CanEdit()) {
        // The group is already open here, so this way out has to close it as well.
        m_pBuffer->CloseStepGroup(this);
        return;
    }
    DeleteSelection();
    const CPoint p = CaretPos();
    CPoint e;
    // OnEditAction recognises Enter by exactly this text together with EA_TYPING; changing either
    // here stops the automatic indentation.
    m_pBuffer->InsertString(this, p.y, p.x, "\r\n", e.y, e.x, EA_TYPING);
    // OnEditAction copies the indentation of the line above the caret, so the caret has to be on
    // the new line by the time it runs.
    CollapseTo(e);
    m_pBuffer->CloseStepGroup(this);
}

// A blank starts a new undo group; any other character continues the
// typing that ended where it goes, if nothing happened since. A selection is
// replaced even in overwrite mode.
void CTextEditView::TypeChar(const std::string& strChar)
{
    if (!CanEdit())
        return;
    CPoint p, ptHigh;
    SelectionBounds(p, ptHigh);
    // Decided before the group opens and the selection goes, as both would change the answer.
    // Typing "ab cd" without a pause for other edits makes two groups, "ab" and " cd": the blank
    // starts the second and c continues it.
    const bool bContinue = strChar != " " && !HasSelection() && m_pBuffer->ContinuesTyping(CaretPos());
    m_pBuffer->OpenStepGroup(bContinue);
    if (p != ptHigh) {
        // This collapses the caret to the low end, so p is still the right place to insert.
        DeleteSelection();
    } else {
        p = CaretPos();
        const int nLen = LineLength(p.y);
        // In "abc" with the caret at 1, typing X removes b and gives "aXc"; at 3 nothing is
        // removed and the line grows to "abcX", its line break kept. NextChar steps over a whole
        // character, however many bytes it has.
        if (m_bOverwrite && p.x < nLen)
            m_pBuffer->RemoveRange(this, p.y, p.x, p.y, CTextSteps::NextChar(LineChars(p.y), nLen, p.x), EA_TYPING);
    }
    CPoint e;
    m_pBuffer->InsertString(this, p.y, p.x, strChar.c_str(), e.y, e.x, EA_TYPING);
    CollapseTo(e);
    m_pBuffer->CloseStepGroup(this);
}

// Without a selection Delete removes the character after the caret, or the
// line break at a line end. A selection goes as "Delete".
void CTextEditView::OnDeleteForward()
{
    if (!CanEdit())
        return;
    CPoint ptLow, ptHigh;
    SelectionBounds(ptLow, ptHigh);
    if (ptLow == ptHigh) {
        const int nLen = LineLength(ptHigh.y);
        if (ptHigh.x >= nLen) {
            if (ptHigh.y >= LineCount() - 1)
                return;
            ptHigh = CPoint(0, ptHigh.y + 1);
        } else {
            ptHigh.x = CTextSteps::NextChar(LineChars(ptHigh.y), nLen, ptHigh.x);
        }
    }
    CollapseTo(ptLow);
    m_pBuffer->RemoveRange(this, ptLow.y, ptLow.x, ptHigh.y, ptHigh.x, EA_DELETE);
}

// Backspace at a line start joins the line to the one above.
void CTextEditView::OnDeleteBackward()
{
    if (HasSelection()) {
        OnDeleteForward();
        return;
    }
    if (!CanEdit())
        return;
    const CPoint c = CaretPos();
    CPoint p = c;
    if (p.x > 0)
        p.x = CTextSteps::PrevChar(LineChars(p.y), p.x);
    else if (p.y > 0)
        p = CPoint(LineLength(p.y - 1), p.y - 1);
    // At the very start of the text p still equals the caret, and RemoveToCaret then removes
    // nothing.
    RemoveToCaret(p, EA_BACKSPACE);
}

// Back to where Ctrl+Left would go; at a line start, as Backspace.
void CTextEditView::OnDeleteWordBackward()
{
    const CPoint c = CaretPos();
    if (HasSelection() || c.x == 0) {
        OnDeleteBackward();
        return;
    }
    if (CanEdit())
        RemoveToCaret(CPoint(CTextSteps::WordLeftStop(LineChars(c.y), c.x), c.y), EA_BACKSPACE);
}

// Up to where Ctrl+Right would go within the line; at a line end, as Delete.
void CTextEditView::OnDeleteWordForward()
{
    const CPoint c = CaretPos();
    const int nLen = LineLength(c.y);
    if (HasSelection() || c.x >= nLen) {
        OnDeleteForward();
        return;
    }
    if (CanEdit())
        RemoveToCaret(CPoint(CTextSteps::WordRightStop(LineChars(c.y), nLen, c.x), c.y), EA_DELETE);
}

void CTextEditView::RemoveToCaret(CPoint p, int nAction)
{
    // Both ends are taken before CollapseTo moves the caret. The order of CPoint has to put the
    // line before the column: Backspace at (0, 5) may pass (7, 4), which must come out as the low
    // end. Callers have checked CanEdit, so there is a buffer.
    const CPoint ptLow = std::min(p, CaretPos());
    const CPoint ptHigh = std::max(p, CaretPos());
    CollapseTo(ptLow);
    // An empty range is not sent to the buffer.
    if (ptLow != ptHigh)
        m_pBuffer->RemoveRange(this, ptLow.y, ptLow.x, ptHigh.y, ptHigh.x, nAction);
}

void CTextEditView::OnToggleOverwrite()
{
    m_bOverwrite = !m_bOverwrite;
}

void CTextEditView::OnUpdateNeedsEdit(CCmdUI* pCmdUI)
{
    // Delete needs no selection to be enabled, since without one it removes the character after
    // the caret.
    pCmdUI->Enable(CanEdit());
}

void CTextEditView::OnUpdateToggleOverwrite(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bOverwrite);
}

void CTextEditView::OnUpdateOvrPane(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bOverwrite);
}

void CTextEditView::OnUpdateReadOnlyPane(CCmdUI* pCmdUI)
{
    // Not simply the opposite of CanEdit: without a buffer both are false.
    pCmdUI->Enable(m_pBuffer && m_pBuffer->IsReadOnly());
}
