#pragma once

#include "textbuffer/LargeBlock.h"
#include "xml/CLabelPool.h"
#include "xml/TreeItem.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class IElementTreeObserver;

// The element tree of the last parse: items with a label, a normal and a
// selected image and an integer (the 1-based line), kept in compact nodes
// so that the tree of a document of hundreds of megabytes fits in memory.
// Items are only appended, as the last child of their parent, or all
// deleted at once; the memory of deleted items serves the next ones.
// A parse appends in document order (each item under the item before it
// or one of that item's ancestors); the links that order implies are not
// stored, and other orders still work, with walks along sibling lists.
class CElementTree {
public:
    CElementTree();
    ~CElementTree();

    void SetObserver(IElementTreeObserver* pObserver) { m_pObserver = pObserver; }

    void DeleteAllItems();
    // Exchanges all items with other's; the observer is told as for
    // DeleteAllItems. A parse
    // builds a tree apart and puts it in place only when it completes.
    void SwapItems(CElementTree& other);
    // Appends an item as the last child of hParent (TVI_ROOT: at the top
    // level). Images are 0 to 3 and labels shorter than 256 MiB; anything
    // else throws std::out_of_range. A label that is part of its parent's
    // label, or of the label of the item inserted just before, shares its
    // bytes.
    HTREEITEM InsertItem(HTREEITEM hParent, std::string_view strLabel, int nImage, int nSelectedImage, int nData);

    std::string_view GetItemText(HTREEITEM hItem) const
    {
        const TREENODE& node = Node(hItem);
        return m_labels.Get({node.nLabelPos, node.nLabelLength});
    }
    void SetItemText(HTREEITEM hItem, std::string_view strLabel);
    int GetItemData(HTREEITEM hItem) const { return Node(hItem).nData; }
    int GetItemImage(HTREEITEM hItem) const { return Node(hItem).nImage; }
    int GetItemSelectedImage(HTREEITEM hItem) const { return Node(hItem).nSelectedImage; }

    HTREEITEM GetRootItem() const { return m_hFirstTop; }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return Node(hItem).hParent; }
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return Node(hItem).hNext; }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    bool ItemHasChildren(HTREEITEM hItem) const { return GetChildItem(hItem) != 0; }
    // The last item below hParent, in document order, whose data is less
    // than nData, or 0. For data that never decreases in document order,
    // such as the start lines of a parse: the search stops at the first
    // item whose data is not less, and halves its range while the items
    // are in document order.
    HTREEITEM LastItemBefore(HTREEITEM hParent, int nData) const;
    size_t GetCount() const { return m_nCount; }

private:
    // 20 bytes an item: the whole cost of an item besides its label. A first
    // child is the item after its parent unless m_mapFirstChild says other.
    struct TREENODE {
        HTREEITEM hParent; // 0 at the top level
        HTREEITEM hNext;
        uint32_t nLabelPos;
        int32_t nData;
        uint32_t nLabelLength : 28;
        uint32_t nImage : 2;
        uint32_t nSelectedImage : 2;
    };
    static_assert(sizeof(TREENODE) == 20, "tree items must stay small");
    static constexpr size_t MAX_LABEL_LENGTH = (size_t(1) << 28) - 1;
    static constexpr int MAX_IMAGE = 3;
    // A power of two of nodes, so that finding a node needs no division;
    // 10 MiB, a whole number of huge pages.
    static constexpr unsigned NODE_BLOCK_BITS = 19;
    static constexpr size_t NODE_BLOCK_SIZE = size_t(1) << NODE_BLOCK_BITS;
    static constexpr size_t NODE_BLOCK_BYTES = NODE_BLOCK_SIZE * sizeof(TREENODE);
    struct BlockDeleter {
        void operator()(TREENODE* p) const noexcept { CLargeBlock::Free(p, NODE_BLOCK_BYTES); }
    };

    TREENODE& Node(HTREEITEM hItem)
    {
        return m_vecBlocks[(hItem - 1) >> NODE_BLOCK_BITS][(hItem - 1) & (NODE_BLOCK_SIZE - 1)];
    }
    const TREENODE& Node(HTREEITEM hItem) const { return const_cast<CElementTree*>(this)->Node(hItem); }
    void ReserveNode();
    CLabelPool::LABELREF AddLabel(std::string_view strLabel, HTREEITEM hParent);
    HTREEITEM FirstChildOf(HTREEITEM hParent) const; // hParent 0: the top level
    HTREEITEM NextOutside(HTREEITEM hItem, HTREEITEM hStop) const;
    HTREEITEM LastChildOf(HTREEITEM hParent, size_t& nSpineKept);

    // Nodes live in fixed blocks: growing never copies the ones there are.
    std::vector<std::unique_ptr<TREENODE[], BlockDeleter>> m_vecBlocks;
    size_t m_nCount = 0;
    HTREEITEM m_hFirstTop = 0;
    // While items come in document order: the last item and its ancestors,
    // top-level item first. Each one's last child is the entry after it.
    std::vector<HTREEITEM> m_vecSpine;
    bool m_bInOrder = true;
    std::unordered_map<HTREEITEM, HTREEITEM> m_mapFirstChild; // only for items out of order
    CLabelPool m_labels;
    IElementTreeObserver* m_pObserver = nullptr;
};
