#pragma once

#include "textview/CTextView.h"

#include <functional>
#include <memory>
#include <string>

class CCmdUI;
class CTextDropTarget;

// The text view that changes text: typing, Enter, Delete, Backspace, the
// overwrite mode, undo and redo, paste and cut, Tab indentation. Every change
// goes through the buffer's InsertString and RemoveRange, grouped for undo
// within one command.
class CTextEditView : public CTextView {
public:
    CTextEditView();
    ~CTextEditView() override;

    // True when there is a buffer and it may be changed.
    bool CanEdit() override;
    bool ReplaceRangeForTools(CPoint ptFrom, CPoint ptTo, const std::string& strText) override;

    void ResetViewState() override;
    // Also moves the selection kept while the Replace dialog is open.
    void OnBufferChanged(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine) override;
    // Enter's line break is followed by the indentation of the line above.
    void OnEditAction(int nAction, const char* pszText) override;

    // Removes the selected text; false when nothing is selected. Callers
    // check CanEdit.
    bool DeleteSelection();
    // Replaces the selected text by pszText and selects the new text; false
    // when nothing is selected.
    bool ReplaceSelectedText(const char* pszText);
    bool IsOverwrite() const { return m_bOverwrite; }

    // Dropping text: a grey caret shows where it would go, the view scrolls
    // when the pointer is near an edge, and the text goes in selected.
    void ShowDropCaret(CPoint pt);
    void HideDropCaret();
    bool DropText(COleDataObject* pData, CPoint pt);
    void DragAutoScroll(CPoint pt);
    DROPEFFECT DragEffects() override;
    void OnDragSourceDone(DROPEFFECT effect) override;

protected:
    const CMDMAP* GetCommandMap() const override;
    void OnCreate() override;
    // A middle click pastes the desktop's primary selection at the point.
    void OnMButtonDown(unsigned nFlags, CPoint pt) override;

    // Typed text: each character on its own, as if typed one by one.
    void OnChar(const std::string& strText) override;
    void OnDeleteForward();
    void OnDeleteBackward();
    void OnDeleteWordBackward();
    void OnDeleteWordForward();
    void OnToggleOverwrite();
    void OnUndoGroup();
    void OnRedoGroup();
    void OnPasteText();
    void OnCutText();
    void OnIndentKey();
    void OnUnindentKey();

    void OnEditReplace();
    void OnUpdateNeedsEdit(CCmdUI* pCmdUI);
    void OnUpdateToggleOverwrite(CCmdUI* pCmdUI);
    void OnUpdateOvrPane(CCmdUI* pCmdUI);
    void OnUpdateReadOnlyPane(CCmdUI* pCmdUI);
    void OnUpdateUndoGroup(CCmdUI* pCmdUI);
    void OnUpdateRedoGroup(CCmdUI* pCmdUI);
    void OnUpdatePasteText(CCmdUI* pCmdUI);
    void OnUpdateCutText(CCmdUI* pCmdUI);

    // Caret and anchor at p, nothing selected, p scrolled into view.
    void CollapseTo(CPoint p);
    // While the document's text is being read, fnEdit waits for the end of
    // the reading, in order with the input that follows; true when it waits.
    bool HoldEdit(std::function<void()> fnEdit);

private:
    void TypeText(const std::string& strText);
    void PasteAt(CPoint p, std::string strText);
    void InsertDropped(CPoint d, std::string strText);
    void TypeEnter();
    void TypeChar(const std::string& strChar);
    // Removes from the caret to p (either side of it) as one undo step.
    void RemoveToCaret(CPoint p, int nAction);
    // Extends a selection over lines to whole lines and gives their range;
    // false when nothing or only part of one line is selected.
    bool SelectBlock(int& nFirst, int& nLast);
    void IndentBlock(int nFirst, int nLast);
    void UnindentBlock(int nFirst, int nLast);
    int IndentToRemove(int nLine) const;
    void MoveToNextTabStop();
    void MoveToPrevTabStop();
    void KeepSelectionAcross(const CEditHint& hint);

    bool m_bOverwrite = false;
    // The selection the Replace dialog opened with, restored when it closes.
    bool m_bSelectionSaved = false;
    CPoint m_ptKeptSelFrom;
    CPoint m_ptKeptSelTo;
    // The last removal ended at m_ptKeptSelTo.
    bool m_bKeptToAtRemovalEnd = false;
    bool m_bDropCaretShown = false;
    CPoint m_ptCaretBeforeDrop;
    CPoint m_ptDropAt;
    std::unique_ptr<CTextDropTarget> m_pTextDropTarget;
};
