#pragma once

#include "xml/TreeItem.h"

// Told about every change of an element tree, e.g. by the pane that shows it.
class IElementTreeObserver {
public:
    virtual ~IElementTreeObserver() = default;
    virtual void OnBeforeDeleteAll() = 0;
    virtual void OnAfterDeleteAll() = 0;
    // The item is already in the tree, as the last child of its parent.
    virtual void OnItemInserted(HTREEITEM hItem) = 0;
    virtual void OnItemTextChanged(HTREEITEM hItem) = 0;
};
