#pragma once

#include "xml/TreeItem.h"

#include <cstdint>

enum class XPathNodeKind : uint8_t { Element, Attribute, Text, CData, Comment, ProcessingInstruction, Namespace, Document };

// One node a query matched: where it stands in the text (1-based; a column
// of 0 is not known) and the tree item it belongs to (an element's or an
// attribute's own, its element's for the other kinds).
struct XPATHROW {
    int nLine;
    int nColumn;
    HTREEITEM hItem;
    XPathNodeKind kind;
};
