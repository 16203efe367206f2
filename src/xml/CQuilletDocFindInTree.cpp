// Find In Tree: from a line of the text to the tree item that belongs to it.

#include "xml/CQuilletDoc.h"

#include <vector>

// Descends from hStart: at each level it enters the last child that starts
// before the target line, returns at once a child that starts on it, and
// stops at a first child that starts after it. Attribute items carry their
// element's line and are children like any other. Lines never decrease in
// document order, so the last child that starts before the target is the
// one whose items hold the last item that does: found without a walk along
// the siblings, of which the document element may have tens of thousands.
HTREEITEM CQuilletDoc::FindItemForLine(int nTarget, HTREEITEM hStart) const
{
    const CElementTree& tree = m_ElementTree;
    HTREEITEM hParent = hStart;
    for (;;) {
        const HTREEITEM hFirst = tree.GetChildItem(hParent);
        if (!hFirst)
            return hParent;
        HTREEITEM hChild = tree.LastItemBefore(hParent, nTarget);
        if (!hChild)
            return hFirst;
        while (tree.GetParentItem(hChild) != hParent)
            hChild = tree.GetParentItem(hChild);
        const HTREEITEM hNext = tree.GetNextSiblingItem(hChild);
        if (hNext && tree.GetItemData(hNext) == nTarget)
            return hNext;
        hParent = hChild;
    }
}

// Labels are joined as they are: a "/" inside one is not marked.
std::string CQuilletDoc::ItemPath(HTREEITEM hItem) const
{
    std::vector<HTREEITEM> arrChain;
    for (HTREEITEM h = hItem; h; h = m_ElementTree.GetParentItem(h))
        arrChain.push_back(h);
    std::string strPath;
    for (auto it = arrChain.rbegin(); it != arrChain.rend(); ++it) {
        strPath += '/';
        strPath += m_ElementTree.GetItemText(*it);
    }
    return strPath;
}
