#pragma once

#include "ViewTestSupport.h"
#include "framework/CCmdUI.h"
#include "textview/CTextEditView.h"

#include <gtest/gtest.h>

#include <string>

// A text edited by keys: the selection from anchor to caret, the overwrite
// mode switched on when asked, keys pressed, then characters typed.
struct EditCase {
    const char* what;
    const char* text;
    CPoint anchor;
    CPoint caret;
    bool overwrite;
    const char* keys;  // pressed first
    const char* typed; // then typed
    const char* expected;
    CPoint caretAfter;
};

// An edit view on a real buffer in a shown, focused window, driven by real
// key events.
class EditFixture : public TextViewFixture {
protected:
    CTextView& View() override { return m_view; }
    // Typing is refused while a mouse button is down, so no button an
    // earlier test left pressed may still count as held.
    void SetUp() override;
    // Types the characters of the UTF-8 text, one key each, into the view
    // (into pWidget).
    void Type(const char* pszText);
    static void TypeKeys(QWidget* pWidget, const char* pszText);
    // The buffer's lines joined with "\n".
    std::string Text() const;
    // The state the update handler gives command nID shown as nKind.
    CCmdUI Update(UINT nID, CCmdUI::Kind nKind = CCmdUI::MENU_ITEM);
    // The Undo item's text in the Edit menu.
    std::string UndoText() { return Update(ID_EDIT_UNDO).GetText(); }
    // Runs the edit and checks the text and the caret, nothing selected.
    void Check(const EditCase& c);

    CTextEditView m_view;
};
