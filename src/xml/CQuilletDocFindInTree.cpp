// Find In Tree: from a line of the text to the tree item that belongs to it.

#include "xml/CQuilletDoc.h"

#include <vector>

// Descends from hStart: at each level it enters the last child that starts
// before the target line, returns at once a child that starts on it, and
// stops at a first child that starts after it. Attribute items carry their
// element's line and are children like any other.
HTREEITEM CQuilletDoc::FindItemForLine(int nTarget, HTREEITEM hStart) const
{
    const CElementTree& tree = m_ElementTree;
    HTREEITEM hParent = hStart;
    for (;;) {
        HTREEITEM hChild = tree.GetChildItem(hParent);
        if (!hChild)
            return hParent;
        for (;;) {
            const int nLine = tree.GetItemData(hChild);
            if (nLine == nTarget)
                return hChild;
            if (nLine > nTarget) {
                const HTREEITEM hPrev = tree.GetPrevSiblingItem(hChild);
                if (!hPrev)
                    return hChild;
                hParent = hPrev;
                break;
            }
            const HTREEITEM hNext = tree.GetNextSiblingItem(hChild);
            if (!hNext) {
                hParent = hChild;
                break;
            }
            hChild = hNext;
        }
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
