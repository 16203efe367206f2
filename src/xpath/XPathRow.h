#pragma once

#include "xml/TreeItem.h"

#include <cstdint>

enum class XPathNodeKind : uint8_t { Element, Attribute, Text, CData, Comment, ProcessingInstruction, Namespace, Document };

// A row's item when the parse could not tell it: found by its line.
constexpr HTREEITEM XPATH_ITEM_BY_LINE = UINT32_MAX - 1;

// One node a query matched: where it stands in the text (1-based; a column
// of 0 is not known) and the tree item it belongs to (an element's or an
// attribute's own, its element's for the other kinds).
struct XPATHROW {
    int nLine;
    int nColumn;
    HTREEITEM hItem;
    XPathNodeKind kind;
};
