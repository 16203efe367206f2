#pragma once

#include "textbuffer/LargeBlock.h"
#include "xml/CLabelPool.h"
#include "xml/TreeItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class IElementTreeObserver;

// Whether a label may well equal another one of the tree.
enum class LabelKind { Common, Unique };

// The element tree of the last parse: items with a label, a normal and a
// selected image and an integer (the 1-based line), kept compact so that
// the tree of a document of hundreds of megabytes fits in memory.
// Items are only appended in document order, as the last child of the last
// item or of one of its ancestors, or all deleted at once; the memory of
// deleted items serves the next ones.
//
// Handles follow the order of insertion, so a child's handle is above its
// parent's and siblings' handles rise along the list: the item after an
// item is its first child or its next sibling whenever its parent says so.
// What that order implies is not stored. An item costs the 4 bytes of its
// label's position, and 8 more unless it is attached: a leaf inserted
// right after its parent or after that parent's other attached items, with
// its parent's data and the images of its attached siblings (an attribute
// item). Links and data too wide for their fields are kept aside.
class CElementTree {
public:
    CElementTree();
    ~CElementTree();

    void SetObserver(IElementTreeObserver* pObserver) { m_pObserver = pObserver; }
    bool HasObserver() const { return m_pObserver != nullptr; }

    void DeleteAllItems();
    // Exchanges all items with other's; the observer is told as for
    // DeleteAllItems. A parse builds a tree apart and puts it in place when
    // it ends.
    void SwapItems(CElementTree& other);
    // Appends an item as the last child of hParent (TVI_ROOT: at the top
    // level), which is the last item or one of its ancestors; any other
    // throws std::invalid_argument. Images are 0 to 3 and labels shorter
    // than 256 MiB; anything else throws std::out_of_range. A label that is part of its parent's
    // label shares its bytes.
    // A label of the Unique kind (one that names an element by its id) is
    // stored at once: looking for an equal recent label would cost a miss
    // and push out one that does repeat.
    HTREEITEM InsertItem(HTREEITEM hParent, std::string_view strLabel, int nImage, int nSelectedImage, int nData,
                         LabelKind kind = LabelKind::Common);
    // Gives every item, in handle order, the data remap(hItem, nImage,
    // nData) returns for it; labels, images and links stay. Format Document
    // moves elements to other lines without parsing the text again.
    // Nothing changes when it throws.
    void RemapData(const std::function<int(HTREEITEM hItem, int nImage, int nData)>& remap);
    // Says that an item with this label is about to be inserted: looking
    // for an equal label among recent ones starts early.
    void PrefetchLabel(std::string_view strLabel) const { m_labels.Prefetch(strLabel); }

    std::string_view GetItemText(HTREEITEM hItem) const;
    void SetItemText(HTREEITEM hItem, std::string_view strLabel);
    int GetItemData(HTREEITEM hItem) const;
    int GetItemImage(HTREEITEM hItem) const { return static_cast<int>(ImagesOf(hItem) >> 2); }
    int GetItemSelectedImage(HTREEITEM hItem) const { return static_cast<int>(ImagesOf(hItem) & 3); }

    HTREEITEM GetRootItem() const { return m_hFirstTop; }
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    bool ItemHasChildren(HTREEITEM hItem) const { return GetChildItem(hItem) != 0; }
    // The last item below hParent, in document order, whose data is less
    // than nData, or 0. For data that never decreases in document order,
    // such as the start lines of a parse: the search halves the range of
    // handles below hParent.
    HTREEITEM LastItemBefore(HTREEITEM hParent, int nData) const;
    size_t GetCount() const { return m_nCount; }
    // Bytes the items and their labels hold, for measuring.
    size_t GetMemorySize() const;

private:
    // An item that is not attached has a record of 64 bits:
    //   0-15  parent: 0 at the top level; below PARENT_FAR, the distance
    //         back to it; from PARENT_FAR, an entry of its segment's list
    //         of far parents; PARENT_ASIDE: kept aside
    //   16-27 next sibling: 0, the item after it if that is a sibling;
    //         otherwise the distance to it; NEXT_ASIDE: kept aside
    //   28-31 image << 2 | selected image
    //   32-35 the same for its attached children
    //   36-63 data when it is 0 to DATA_ASIDE - 1, else kept aside
    using RECORD = uint64_t;
    static constexpr uint32_t PARENT_FAR = 0x8000;
    static constexpr uint32_t PARENT_ASIDE = 0xFFFF;
    static constexpr uint32_t NEXT_ASIDE = 0xFFF;
    static constexpr uint32_t DATA_ASIDE = 0xFFFFFFF;
    // An attached item lies at most this far after its parent, so that
    // finding the parent scans a few words of the bitmap.
    static constexpr HTREEITEM MAX_ATTACHED_DISTANCE = 1024;
    // A label within its parent's: 1 << 31 | offset << 16 | length.
    static constexpr uint32_t LABEL_IN_PARENT = 0x80000000;
    static constexpr uint32_t MAX_OFFSET_IN_PARENT = 0x7FFF;
    static constexpr uint32_t MAX_LENGTH_IN_PARENT = 0xFFFF;
    static constexpr int MAX_IMAGE = 3;

    // Items and records live in fixed blocks, powers of two long, so that
    // growing never copies and finding one needs no division.
    static constexpr unsigned ITEM_BLOCK_BITS = 20;
    static constexpr size_t ITEM_BLOCK_SIZE = size_t(1) << ITEM_BLOCK_BITS;
    static constexpr size_t WORDS_PER_BLOCK = ITEM_BLOCK_SIZE / 64;
    static constexpr unsigned RECORD_BLOCK_BITS = 19;
    static constexpr size_t RECORD_BLOCK_SIZE = size_t(1) << RECORD_BLOCK_BITS;
    // Items whose far parents share a list.
    static constexpr unsigned SEGMENT_BITS = 16;
    // The bitmap first: a block's first pages hold what a small tree uses.
    struct ITEMBLOCK {
        uint64_t arrRecordBits[WORDS_PER_BLOCK]; // bit set: the item has a record
        uint32_t arrRecordsBefore[WORDS_PER_BLOCK]; // records before each word's items
        uint32_t arrLabels[ITEM_BLOCK_SIZE];
    };
    template <class T>
    struct BlockDeleter {
        void operator()(T* p) const noexcept { CLargeBlock::Free(p, sizeof(T)); }
    };
    struct RECORDBLOCK {
        RECORD arrRecords[RECORD_BLOCK_SIZE];
    };
    using ItemBlock = std::unique_ptr<ITEMBLOCK, BlockDeleter<ITEMBLOCK>>;
    using RecordBlock = std::unique_ptr<RECORDBLOCK, BlockDeleter<RECORDBLOCK>>;

    uint32_t& Label(HTREEITEM hItem) { return Items(hItem).arrLabels[(hItem - 1) & (ITEM_BLOCK_SIZE - 1)]; }
    uint32_t Label(HTREEITEM hItem) const { return const_cast<CElementTree*>(this)->Label(hItem); }
    ITEMBLOCK& Items(HTREEITEM hItem) const { return *m_vecItemBlocks[(hItem - 1) >> ITEM_BLOCK_BITS]; }
    uint64_t RecordWord(size_t nWord) const
    {
        return m_vecItemBlocks[nWord / WORDS_PER_BLOCK]->arrRecordBits[nWord % WORDS_PER_BLOCK];
    }
    bool HasRecord(HTREEITEM hItem) const { return RecordWord((hItem - 1) / 64) >> ((hItem - 1) % 64) & 1; }
    RECORD& RecordAt(size_t nRecord)
    {
        return m_vecRecordBlocks[nRecord >> RECORD_BLOCK_BITS]->arrRecords[nRecord & (RECORD_BLOCK_SIZE - 1)];
    }
    RECORD& Record(HTREEITEM hItem);
    RECORD Record(HTREEITEM hItem) const { return const_cast<CElementTree*>(this)->Record(hItem); }
    HTREEITEM OwnerOf(HTREEITEM hAttached) const;
    uint32_t ImagesOf(HTREEITEM hItem) const;
    int DataOfRecord(HTREEITEM hItem, RECORD record) const;
    HTREEITEM ParentOfRecord(HTREEITEM hItem, RECORD record) const;
    HTREEITEM NextOf(HTREEITEM hItem) const;
    void SetNext(HTREEITEM hItem, HTREEITEM hNext);
    uint32_t ParentCode(HTREEITEM hItem, HTREEITEM hParent);
    bool Attaches(HTREEITEM hItem, HTREEITEM hParent, uint32_t nImages, int nData) const;
    void Append(HTREEITEM hItem, uint32_t nLabel, HTREEITEM hOwner, RECORD record);
    void Reserve();
    uint32_t AddLabel(std::string_view strLabel, HTREEITEM hParent, LabelKind kind);
    void DetachChildLabels(HTREEITEM hParent);
    HTREEITEM FirstChildOf(HTREEITEM hParent) const; // hParent 0: the top level
    HTREEITEM NextOutside(HTREEITEM hItem, HTREEITEM hStop) const;
    HTREEITEM LastChildOf(HTREEITEM hParent, size_t& nSpineKept);

    std::vector<ItemBlock> m_vecItemBlocks;
    std::vector<RecordBlock> m_vecRecordBlocks;
    size_t m_nCount = 0;
    size_t m_nRecords = 0;
    HTREEITEM m_hLastRecord = 0; // the item of the last record
    HTREEITEM m_hLastOwner = 0; // the parent of the last item when it is attached
    HTREEITEM m_hFirstTop = 0;
    // Per segment of items: the far parents its records name.
    std::vector<std::vector<HTREEITEM>> m_vecFarParents;
    // Kept aside: what a record's fields cannot hold, and the next sibling
    // of an attached item that is not the item after it.
    std::unordered_map<HTREEITEM, HTREEITEM> m_mapParent;
    std::unordered_map<HTREEITEM, HTREEITEM> m_mapNext;
    std::unordered_map<HTREEITEM, int> m_mapData;
    // The last item and its ancestors, top-level item first. Each one's
    // last child is the entry after it.
    std::vector<HTREEITEM> m_vecSpine;
    CLabelPool m_labels;
    IElementTreeObserver* m_pObserver = nullptr;
};
