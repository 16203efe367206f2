#pragma once

#include "BenchSupport.h"
#include "textbuffer/CTextBuffer.h"

#include <QApplication>
#include <QWidget>

// A view of type TView on ItemLines(nLines), shown in a 1000 x 800 window.
template <class TView>
struct ShownView {
    ShownView(int nLines, int nLineEnd)
    {
        buffer.CreateEmpty(nLineEnd);
        int nEndLine, nEndChar;
        buffer.InsertNoUndo(nullptr, 0, 0, ItemLines(nLines).c_str(), nEndLine, nEndChar);
        view.GetWidget()->resize(1000, 800);
        view.BindBuffer(&buffer);
        view.GetWidget()->show();
        QApplication::processEvents();
    }
    CTextBuffer buffer;
    TView view;
};
