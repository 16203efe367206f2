#pragma once

#include "textview/CTextView.h"

#include <string>

class CCmdUI;

// The text view that changes text: typing, Enter, Delete, Backspace, the
// overwrite mode, undo and redo, paste and cut. Every change goes through the buffer's
// InsertString and RemoveRange, grouped for undo within one command.
class CTextEditView : public CTextView {
public:
    // True when there is a buffer and it may be changed.
    virtual bool CanEdit();

    void ResetViewState() override;

    // Removes the selected text; false when nothing is selected. Callers
    // check CanEdit.
    bool DeleteSelection();
    // Replaces the selected text by pszText and selects the new text; false
    // when nothing is selected.
    bool ReplaceSelectedText(const char* pszText);
    bool IsOverwrite() const { return m_bOverwrite; }

protected:
    const CMDMAP* GetCommandMap() const override;

    // Typed text: each character on its own, as if typed one by one.
    void OnChar(const std::string& strText) override;
    void OnDeleteForward();
    void OnDeleteBackward();
    void OnToggleOverwrite();
    void OnUndoGroup();
    void OnRedoGroup();
    void OnPasteText();
    void OnCutText();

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

private:
    void TypeEnter();
    void TypeChar(const std::string& strChar);

    bool m_bOverwrite = false;
};
