#pragma once

#include "platform/CView.h"

#include <QTreeView>

// The left pane: the element tree of the document.
class CLeftView : public QTreeView, public CView {
    Q_OBJECT

public:
    CLeftView();

    QWidget* GetWidget() override { return this; }
};
