#pragma once

#include "platform/CCmdUI.h"
#include "textbuffer/CTextBuffer.h"
#include "textview/CTextEditView.h"

#include <gtest/gtest.h>

#include <string>

// An edit view on a real buffer in a shown, focused window, driven by real
// key events.
class EditFixture : public ::testing::Test {
protected:
    // Typing is refused while a mouse button is down, so no button an
    // earlier test left pressed may still count as held.
    void SetUp() override;
    // Lines of pszText are separated by "\n".
    void Load(const char* pszText, int nStyle = 0);
    void Select(CPoint ptAnchor, CPoint ptCaret);
    // Presses keys named like "Shift+Left", separated by blanks.
    void Press(const char* pszKeys);
    // Types the characters of the UTF-8 text, one key each.
    void Type(const char* pszText);
    // The buffer's lines joined with "\n".
    std::string Text() const;
    CPoint Low();
    CPoint High();
    // The state the update handler gives command nID shown as nKind.
    CCmdUI Update(UINT nID, CCmdUI::Kind nKind = CCmdUI::MENU_ITEM);

    CTextBuffer m_buffer;
    CTextEditView m_view;
};
