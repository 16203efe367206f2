#include "xml/CElementTree.h"

#include "xml/IElementTreeObserver.h"

#include <stdexcept>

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
    m_labels.Clear();
    if (m_pObserver)
        m_pObserver->OnAfterDeleteAll();
}

HTREEITEM CElementTree::InsertItem(HTREEITEM hParent, std::string_view strLabel, int nImage, int nSelectedImage,
                                   int nData)
{
    if (nImage < 0 || nImage > MAX_IMAGE || nSelectedImage < 0 || nSelectedImage > MAX_IMAGE)
        throw std::out_of_range("no such tree image");
    const CLabelPool::LABELREF label = AddLabel(strLabel);
    const HTREEITEM hItem = NewNode();
    const bool bTop = hParent == TVI_ROOT;
    HTREEITEM& hFirst = bTop ? m_hFirstTop : Node(hParent).hFirstChild;
    TREENODE& node = Node(hItem);
    node = {bTop ? 0 : hParent, 0, 0, hItem, label.nPos, nData, label.nLength, static_cast<uint32_t>(nImage),
            static_cast<uint32_t>(nSelectedImage)};
    if (hFirst == 0) {
        hFirst = hItem;
    } else {
        TREENODE& first = Node(hFirst);
        Node(first.hPrev).hNext = hItem;
        node.hPrev = first.hPrev;
        first.hPrev = hItem;
    }
    if (m_pObserver)
        m_pObserver->OnItemInserted(hItem);
    return hItem;
}

void CElementTree::SetItemText(HTREEITEM hItem, std::string_view strLabel)
{
    const CLabelPool::LABELREF label = AddLabel(strLabel);
    TREENODE& node = Node(hItem);
    node.nLabelPos = label.nPos;
    node.nLabelLength = label.nLength;
    if (m_pObserver)
        m_pObserver->OnItemTextChanged(hItem);
}

HTREEITEM CElementTree::GetPrevSiblingItem(HTREEITEM hItem) const
{
    const TREENODE& node = Node(hItem);
    const HTREEITEM hFirst = node.hParent ? Node(node.hParent).hFirstChild : m_hFirstTop;
    return hItem == hFirst ? 0 : node.hPrev;
}

CLabelPool::LABELREF CElementTree::AddLabel(std::string_view strLabel)
{
    if (strLabel.size() > MAX_LABEL_LENGTH)
        throw std::out_of_range("tree label too long");
    return m_labels.Add(strLabel);
}

HTREEITEM CElementTree::NewNode()
{
    if (m_nCount == TVI_ROOT - 1)
        throw std::length_error("the element tree has too many items");
    if (m_nCount == m_vecBlocks.size() * NODE_BLOCK_SIZE)
        // Left uninitialised: each node is written whole when it is made.
        m_vecBlocks.emplace_back(static_cast<TREENODE*>(CLargeBlock::Allocate(NODE_BLOCK_BYTES)));
    return static_cast<HTREEITEM>(++m_nCount);
}
