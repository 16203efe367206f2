#pragma once

#include "textbuffer/CTextBuffer.h"
#include "textview/CTextView.h"

#include <gtest/gtest.h>

#include <string>

// A text view of some kind on a real buffer in a shown, focused window of
// 420 x 240 pixels, driven by real key and mouse events.
class TextViewFixture : public ::testing::Test {
protected:
    virtual CTextView& View() = 0;
    // Lines of pszText are separated by "\n" and stored in the style nStyle.
    void Load(const char* pszText, int nStyle = 0);
    // Puts the anchor and the caret, selecting what lies between them.
    void Select(CPoint ptAnchor, CPoint ptCaret);
    // Presses keys named like "Shift+Left", separated by blanks.
    void Press(const char* pszKeys);
    CPoint Low();
    CPoint High();

    CTextBuffer m_buffer;
};

class ViewFixture : public TextViewFixture {
protected:
    CTextView& View() override { return m_view; }
    // The client point over the left edge of the cell of pos.
    CPoint CellPoint(CPoint pos);
    QWidget* Viewport();

    CTextView m_view;
};

std::string NumberedLines(int nCount);
