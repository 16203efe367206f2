// What a result row shows and where it leads.

#include "xpath/CXPathRowText.h"

#include "xml/CQuilletDoc.h"
#include "xpath/CNodeValueReader.h"

namespace {

// Rows of these kinds carry their parent element's item, so the path needs one more step. Elements
// and attributes have items of their own and add nothing.
const char* StepAfterItem(XPathNodeKind kind)
{
    switch (kind) {
    case XPathNodeKind::Text:
    case XPathNodeKind::CData:
        return "/text()";
    case XPathNodeKind::Comment:
        return "/comment()";
    case XPathNodeKind::ProcessingInstruction:
        return "/processing-instruction()";
    case XPathNodeKind::Namespace:
        return "/namespace::*";
    default:
        return "";
    }
}

} // namespace

HTREEITEM CXPathRowText::Item(const XPATHROW& row) const
{
    // A comment or instruction outside the document element has no item.
    if (row.hItem == 0 && row.kind != XPathNodeKind::Element && row.kind != XPathNodeKind::Attribute)
        return 0;
    const CElementTree& tree = m_doc.ElementTree();
    if (row.hItem != XPATH_ITEM_BY_LINE && row.hItem > 0 && row.hItem <= tree.GetCount()) {
        const int nItemLine = tree.GetItemData(row.hItem);
        if (row.kind == XPathNodeKind::Element ? nItemLine == row.nLine : nItemLine <= row.nLine)
            return row.hItem;
    }
    // Reached for rows marked for lookup by line and for items that no longer fit.
    const HTREEITEM hRoot = tree.GetRootItem();
    return hRoot ? m_doc.FindItemForLine(row.nLine, hRoot) : 0;
}

std::string CXPathRowText::Path(const XPATHROW& row) const
{
    // Tested before the item, because a document row carries the root element's item and would
    // otherwise show its path.
    if (row.kind == XPathNodeKind::Document)
        return "/";
    const HTREEITEM hItem = Item(row);
    // Without an item the step stands alone, so a comment beside the root element reads
    // "/comment()".
    return (hItem ? m_doc.ItemPath(hItem) : std::string()) + StepAfterItem(row.kind);
}

std::string CXPathRowText::Value(const XPATHROW& row) const
{
    return CNodeValueReader(m_doc.TextBuffer()).Value(row);
}

std::string CXPathRowText::Text(const XPATHROW& row) const
{
    std::string strText = Path(row);
    const std::string strValue = Value(row);
    if (!strValue.empty())
        strText += "  " + strValue;
    return strText;
}
