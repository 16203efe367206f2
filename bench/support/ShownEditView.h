/*
 * Places the caret in the middle line and sends key clicks to the view's widget.
 */
#pragma once

#include "ShownView.h"
#include "textview/CTextEditView.h"

#include <QTest>

// A shown edit view driven through real key events.
struct ShownEditView : ShownView<CTextEditView> {
    using ShownView::ShownView;
    void CaretToMiddle()
    {
        // Character first, then line: 100000 lines give (14, 50000), inside the id's digits.
        const CPoint pt(14, buffer.LineCount() / 2);
        view.SetSelAnchor(pt);
        view.ChangeSelection(pt, pt);
        view.PlaceCaret(pt);
        view.BringIntoView(pt);
    }
    void Key(Qt::Key nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view.GetWidget(), nKey, modifiers);
    }
};
