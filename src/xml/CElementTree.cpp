#include "xml/CElementTree.h"

#include "xml/IElementTreeObserver.h"

#include <functional>
#include <stdexcept>
#include <utility>

CElementTree::CElementTree() = default;
CElementTree::~CElementTree() = default;

void CElementTree::DeleteAllItems()
{
    if (m_pObserver)
        m_pObserver->OnBeforeDeleteAll();
    // Blocks the deleted items filled are kept for the next ones: writing
    // fresh memory costs a page fault per page.
    m_vecBlocks.resize((m_nCount + NODE_BLOCK_SIZE - 1) / NODE_BLOCK_SIZE);
    m_nCount = 0;
    m_hFirstTop = 0;
    m_vecSpine.clear();
    m_bInOrder = true;
    m_mapFirstChild.clear();
    m_labels.Clear();
    if (m_pObserver)
        m_pObserver->OnAfterDeleteAll();
}

void CElementTree::SwapItems(CElementTree& other)
{
    if (m_pObserver)
        m_pObserver->OnBeforeDeleteAll();
    std::swap(m_vecBlocks, other.m_vecBlocks);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_hFirstTop, other.m_hFirstTop);
    std::swap(m_vecSpine, other.m_vecSpine);
    std::swap(m_bInOrder, other.m_bInOrder);
    std::swap(m_mapFirstChild, other.m_mapFirstChild);
    std::swap(m_labels, other.m_labels);
    if (m_pObserver)
        m_pObserver->OnAfterDeleteAll();
}

HTREEITEM CElementTree::InsertItem(HTREEITEM hParent, std::string_view strLabel, int nImage, int nSelectedImage,
                                   int nData)
{
    if (nImage < 0 || nImage > MAX_IMAGE || nSelectedImage < 0 || nSelectedImage > MAX_IMAGE)
        throw std::out_of_range("no such tree image");
    const HTREEITEM hParentItem = hParent == TVI_ROOT ? 0 : hParent;
    const CLabelPool::LABELREF label = AddLabel(strLabel, hParentItem);
    size_t nSpineKept = 0;
    const HTREEITEM hLast = LastChildOf(hParentItem, nSpineKept);
    // Everything that can throw comes before the tree changes.
    ReserveNode();
    if (m_bInOrder)
        m_vecSpine.reserve(nSpineKept + 1);
    const HTREEITEM hItem = static_cast<HTREEITEM>(m_nCount + 1);
    if (!hLast && hParentItem && hItem != hParentItem + 1)
        m_mapFirstChild.emplace(hParentItem, hItem);
    ++m_nCount;
    Node(hItem) = {hParentItem, 0, label.nPos, nData, label.nLength, static_cast<uint32_t>(nImage),
                   static_cast<uint32_t>(nSelectedImage)};
    if (hLast)
        Node(hLast).hNext = hItem;
    else if (!hParentItem)
        m_hFirstTop = hItem;
    if (m_bInOrder) {
        m_vecSpine.resize(nSpineKept);
        m_vecSpine.push_back(hItem);
    }
    if (m_pObserver)
        m_pObserver->OnItemInserted(hItem);
    return hItem;
}

void CElementTree::SetItemText(HTREEITEM hItem, std::string_view strLabel)
{
    const CLabelPool::LABELREF label = AddLabel(strLabel, 0);
    TREENODE& node = Node(hItem);
    node.nLabelPos = label.nPos;
    node.nLabelLength = label.nLength;
    if (m_pObserver)
        m_pObserver->OnItemTextChanged(hItem);
}

HTREEITEM CElementTree::GetChildItem(HTREEITEM hItem) const
{
    return FirstChildOf(hItem);
}

HTREEITEM CElementTree::GetPrevSiblingItem(HTREEITEM hItem) const
{
    const HTREEITEM hParent = Node(hItem).hParent;
    if (m_bInOrder) {
        // The previous sibling's items end just before this one: climb
        // from there until a child of the same parent.
        for (HTREEITEM h = hItem - 1; h != hParent; h = Node(h).hParent) {
            if (Node(h).hParent == hParent)
                return h;
        }
        return 0;
    }
    HTREEITEM h = FirstChildOf(hParent);
    if (h == hItem)
        return 0;
    while (Node(h).hNext != hItem)
        h = Node(h).hNext;
    return h;
}

HTREEITEM CElementTree::LastItemBefore(HTREEITEM hParent, int nData) const
{
    if (m_bInOrder) {
        // The items below hParent have the handles after it, up to the next
        // item that is not below it: no walk along thousands of siblings.
        const HTREEITEM hEnd = NextOutside(hParent, 0);
        HTREEITEM hLow = hParent + 1;
        HTREEITEM hHigh = hEnd ? hEnd : static_cast<HTREEITEM>(m_nCount + 1);
        while (hLow < hHigh) {
            const HTREEITEM hMid = hLow + (hHigh - hLow) / 2;
            if (Node(hMid).nData < nData)
                hLow = hMid + 1;
            else
                hHigh = hMid;
        }
        return hLow > hParent + 1 ? hLow - 1 : 0;
    }
    HTREEITEM hLast = 0;
    for (HTREEITEM h = FirstChildOf(hParent); h && Node(h).nData < nData;) {
        hLast = h;
        const HTREEITEM hChild = FirstChildOf(h);
        h = hChild ? hChild : NextOutside(h, hParent);
    }
    return hLast;
}

// The item after hItem's items in document order, or 0 when there is none
// before the climb reaches hStop, an ancestor of hItem (0: the top).
HTREEITEM CElementTree::NextOutside(HTREEITEM hItem, HTREEITEM hStop) const
{
    for (HTREEITEM h = hItem; h != hStop; h = Node(h).hParent) {
        if (Node(h).hNext)
            return Node(h).hNext;
    }
    return 0;
}

HTREEITEM CElementTree::FirstChildOf(HTREEITEM hParent) const
{
    if (!hParent)
        return m_hFirstTop;
    if (!m_mapFirstChild.empty()) {
        const auto it = m_mapFirstChild.find(hParent);
        if (it != m_mapFirstChild.end())
            return it->second;
    }
    // Children get handles in the order they come, so the item after a
    // parent, if it is a child at all, is the first one.
    return hParent < m_nCount && Node(hParent + 1).hParent == hParent ? hParent + 1 : 0;
}

// nSpineKept: how many entries of the spine stay when the new item goes
// in; they are the new item's ancestors.
HTREEITEM CElementTree::LastChildOf(HTREEITEM hParent, size_t& nSpineKept)
{
    if (m_bInOrder) {
        if (!hParent) {
            nSpineKept = 0;
            return m_vecSpine.empty() ? 0 : m_vecSpine[0];
        }
        for (size_t i = m_vecSpine.size(); i-- > 0;) {
            if (m_vecSpine[i] == hParent) {
                nSpineKept = i + 1;
                return nSpineKept < m_vecSpine.size() ? m_vecSpine[nSpineKept] : 0;
            }
        }
        // A parent whose items are closed: no longer in document order.
        m_bInOrder = false;
        m_vecSpine.clear();
    }
    HTREEITEM hLast = FirstChildOf(hParent);
    while (hLast && Node(hLast).hNext)
        hLast = Node(hLast).hNext;
    return hLast;
}

// A label within its parent's (an attribute's within its element's) shares
// the parent's bytes, wherever the pool keeps them.
CLabelPool::LABELREF CElementTree::AddLabel(std::string_view strLabel, HTREEITEM hParent)
{
    if (strLabel.size() > MAX_LABEL_LENGTH)
        throw std::out_of_range("tree label too long");
    if (hParent && hParent <= m_nCount && !strLabel.empty() && Node(hParent).nLabelLength > 0) {
        const TREENODE& parent = Node(hParent);
        const std::string_view strParent = m_labels.Get({parent.nLabelPos, parent.nLabelLength});
        const std::less_equal<const char*> notAfter;
        if (notAfter(strParent.data(), strLabel.data()) &&
            notAfter(strLabel.data() + strLabel.size(), strParent.data() + strParent.size()))
            return {parent.nLabelPos + static_cast<uint32_t>(strLabel.data() - strParent.data()),
                    static_cast<uint32_t>(strLabel.size())};
    }
    return m_labels.Add(strLabel);
}

void CElementTree::ReserveNode()
{
    if (m_nCount == TVI_ROOT - 1)
        throw std::length_error("the element tree has too many items");
    if (m_nCount == m_vecBlocks.size() * NODE_BLOCK_SIZE)
        // Left uninitialised: each node is written whole when it is made,
        // and pages nobody writes cost nothing.
        m_vecBlocks.emplace_back(static_cast<TREENODE*>(CLargeBlock::Allocate(NODE_BLOCK_BYTES)));
}
