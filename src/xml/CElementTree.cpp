// The compact element tree the parse builds: its items, their links and their
// labels.

#include "xml/CElementTree.h"

#include "xml/IElementTreeObserver.h"

#include <functional>
#include <stdexcept>
#include <utility>

namespace {

constexpr unsigned NEXT_SHIFT = 16;
constexpr unsigned IMAGES_SHIFT = 28;
constexpr unsigned CHILD_IMAGES_SHIFT = 32;
constexpr unsigned DATA_SHIFT = 36;
constexpr uint64_t FIELD_PARENT = 0xFFFF;
constexpr uint64_t FIELD_NEXT = 0xFFF;
constexpr uint64_t FIELD_IMAGES = 0xF;

// A far parent is most often one of the few named just before.
constexpr size_t FAR_PARENTS_LOOKED_AT = 8;

// The set bits of a word, inline: without a popcnt instruction in the
// target, the builtin is a library call on the tree's hottest path.
unsigned CountBits(uint64_t n)
{
    n -= n >> 1 & 0x5555555555555555;
    n = (n & 0x3333333333333333) + (n >> 2 & 0x3333333333333333);
    n = (n + (n >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<unsigned>(n * 0x0101010101010101 >> 56);
}

size_t BlocksFor(size_t nCount, size_t nBlockSize)
{
    return (nCount + nBlockSize - 1) / nBlockSize;
}

} // namespace

CElementTree::CElementTree() = default;
CElementTree::~CElementTree() = default;

// The deleted items' blocks are kept for the next ones: writing fresh
// memory costs a page fault per page.
void CElementTree::DeleteAllItems()
{
    CElementTree deleted;
    SwapItems(deleted);
    deleted.m_vecItemBlocks.resize(BlocksFor(deleted.m_nCount, ITEM_BLOCK_SIZE));
    deleted.m_vecRecordBlocks.resize(BlocksFor(deleted.m_nRecords, RECORD_BLOCK_SIZE));
    m_vecItemBlocks.swap(deleted.m_vecItemBlocks);
    m_vecRecordBlocks.swap(deleted.m_vecRecordBlocks);
    deleted.m_labels.Clear();
    std::swap(m_labels, deleted.m_labels);
}

void CElementTree::SwapItems(CElementTree& other)
{
    if (m_pObserver)
        m_pObserver->OnBeforeDeleteAll();
    std::swap(m_vecItemBlocks, other.m_vecItemBlocks);
    std::swap(m_vecRecordBlocks, other.m_vecRecordBlocks);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nRecords, other.m_nRecords);
    std::swap(m_hLastRecord, other.m_hLastRecord);
    std::swap(m_hLastOwner, other.m_hLastOwner);
    std::swap(m_hFirstTop, other.m_hFirstTop);
    std::swap(m_vecFarParents, other.m_vecFarParents);
    std::swap(m_mapParent, other.m_mapParent);
    std::swap(m_mapNext, other.m_mapNext);
    std::swap(m_mapData, other.m_mapData);
    std::swap(m_vecSpine, other.m_vecSpine);
    std::swap(m_labels, other.m_labels);
    if (m_pObserver)
        m_pObserver->OnAfterDeleteAll();
}

HTREEITEM CElementTree::InsertItem(HTREEITEM hParent, std::string_view strLabel, int nImage, int nSelectedImage,
                                   int nData, LabelKind kind)
{
    if (nImage < 0 || nImage > MAX_IMAGE || nSelectedImage < 0 || nSelectedImage > MAX_IMAGE)
        throw std::out_of_range("no such tree image");
    const HTREEITEM hParentItem = hParent == TVI_ROOT ? 0 : hParent;
    size_t nSpineKept = 0;
    const HTREEITEM hLast = LastChildOf(hParentItem, nSpineKept);
    const uint32_t nLabel = AddLabel(strLabel, hParentItem, kind);
    // Everything that can throw comes before the tree changes.
    Reserve();
    m_vecSpine.reserve(nSpineKept + 1);
    const HTREEITEM hItem = static_cast<HTREEITEM>(m_nCount + 1);
    const uint32_t nImages = static_cast<uint32_t>(nImage << 2 | nSelectedImage);
    const bool bAttached = Attaches(hItem, hParentItem, nImages, nData);
    RECORD record = 0;
    if (!bAttached) {
        const bool bDataAside = nData < 0 || static_cast<uint32_t>(nData) >= DATA_ASIDE;
        if (bDataAside)
            m_mapData[hItem] = nData;
        record = ParentCode(hItem, hParentItem) | uint64_t(nImages) << IMAGES_SHIFT |
                 uint64_t(bDataAside ? DATA_ASIDE : static_cast<uint32_t>(nData)) << DATA_SHIFT;
    }
    // The last step that can throw: an entry kept aside. A first child is
    // always the item after its parent, which was the last item.
    if (hLast)
        SetNext(hLast, hItem);
    if (bAttached && hItem == hParentItem + 1) {
        RECORD& parent = Record(hParentItem);
        parent = (parent & ~(FIELD_IMAGES << CHILD_IMAGES_SHIFT)) | uint64_t(nImages) << CHILD_IMAGES_SHIFT;
    }
    Append(hItem, nLabel, bAttached ? hParentItem : 0, record);
    if (!hParentItem && !hLast)
        m_hFirstTop = hItem;
    m_vecSpine.resize(nSpineKept);
    m_vecSpine.push_back(hItem);
    if (m_pObserver)
        m_pObserver->OnItemInserted(hItem);
    return hItem;
}

// The records are made again beside the old ones, which the walk reads in
// order: an item is attached or has a record as it would have had if it had
// been inserted with its new data.
void CElementTree::RemapData(const std::function<int(HTREEITEM hItem, int nImage, int nData)>& remap)
{
    std::vector<RecordBlock> vecRecords;
    std::vector<uint64_t> vecBits(BlocksFor(m_nCount, 64));
    std::vector<uint32_t> vecBefore(vecBits.size());
    std::unordered_map<HTREEITEM, int> mapData;
    std::vector<std::pair<HTREEITEM, HTREEITEM>> vecNextAside;
    size_t nRecords = 0;
    HTREEITEM hLastRecord = 0;
    HTREEITEM hLastOwner = 0;
    int nLastRecordData = 0;
    // The old record of the last item that had one: an attached item's owner.
    size_t nOldRecords = 0;
    HTREEITEM hOldOwner = 0;
    RECORD oldOwner = 0;
    const auto lastRecord = [&]() -> RECORD& {
        return vecRecords[(nRecords - 1) >> RECORD_BLOCK_BITS]->arrRecords[(nRecords - 1) & (RECORD_BLOCK_SIZE - 1)];
    };
    for (HTREEITEM h = 1; h <= m_nCount; ++h) {
        const size_t nIndex = h - 1;
        if (nIndex % 64 == 0)
            vecBefore[nIndex / 64] = static_cast<uint32_t>(nRecords);
        const bool bHadRecord = HasRecord(h);
        HTREEITEM hParent = hOldOwner;
        uint32_t nImages = static_cast<uint32_t>(oldOwner >> CHILD_IMAGES_SHIFT & FIELD_IMAGES);
        int nOldData = hOldOwner ? DataOfRecord(hOldOwner, oldOwner) : 0;
        RECORD old = 0;
        if (bHadRecord) {
            old = RecordAt(nOldRecords++);
            hParent = ParentOfRecord(h, old);
            nImages = static_cast<uint32_t>(old >> IMAGES_SHIFT & FIELD_IMAGES);
            nOldData = DataOfRecord(h, old);
            hOldOwner = h;
            oldOwner = old;
        }
        const int nData = remap(h, static_cast<int>(nImages >> 2), nOldData);
        const bool bNext = h == hParent + 1;
        if (hParent && hParent == hLastRecord && h - hParent <= MAX_ATTACHED_DISTANCE && nData == nLastRecordData &&
            (bNext || (hLastOwner == hParent && (lastRecord() >> CHILD_IMAGES_SHIFT & FIELD_IMAGES) == nImages))) {
            if (bNext)
                lastRecord() |= uint64_t(nImages) << CHILD_IMAGES_SHIFT;
            const uint32_t nNextCode = static_cast<uint32_t>(old >> NEXT_SHIFT & FIELD_NEXT);
            if (nNextCode && nNextCode != NEXT_ASIDE)
                vecNextAside.emplace_back(h, h + nNextCode);
            hLastOwner = hParent;
            continue;
        }
        RECORD record = 0;
        if (bHadRecord) {
            record = old & ~(FIELD_IMAGES << CHILD_IMAGES_SHIFT) & ((uint64_t(1) << DATA_SHIFT) - 1);
        } else {
            // Attached within MAX_ATTACHED_DISTANCE of its parent: a near one.
            record = uint64_t(h - hParent) | uint64_t(nImages) << IMAGES_SHIFT;
            if (!m_mapNext.empty() && m_mapNext.count(h))
                record |= uint64_t(NEXT_ASIDE) << NEXT_SHIFT;
        }
        const bool bDataAside = nData < 0 || static_cast<uint32_t>(nData) >= DATA_ASIDE;
        if (bDataAside)
            mapData[h] = nData;
        record |= uint64_t(bDataAside ? DATA_ASIDE : static_cast<uint32_t>(nData)) << DATA_SHIFT;
        if (nRecords == vecRecords.size() * RECORD_BLOCK_SIZE)
            vecRecords.emplace_back(static_cast<RECORDBLOCK*>(CLargeBlock::Allocate(sizeof(RECORDBLOCK))));
        ++nRecords;
        lastRecord() = record;
        vecBits[nIndex / 64] |= uint64_t(1) << (nIndex % 64);
        hLastRecord = h;
        nLastRecordData = nData;
        hLastOwner = 0;
    }
    // An entry for an item that still has its record is not looked at.
    for (const auto& next : vecNextAside)
        m_mapNext[next.first] = next.second;
    for (size_t nWord = 0; nWord < vecBits.size(); ++nWord) {
        ITEMBLOCK& items = *m_vecItemBlocks[nWord / WORDS_PER_BLOCK];
        items.arrRecordBits[nWord % WORDS_PER_BLOCK] = vecBits[nWord];
        items.arrRecordsBefore[nWord % WORDS_PER_BLOCK] = vecBefore[nWord];
    }
    m_vecRecordBlocks.swap(vecRecords);
    m_mapData.swap(mapData);
    m_nRecords = nRecords;
    m_hLastRecord = hLastRecord;
    m_hLastOwner = hLastOwner;
}

std::string_view CElementTree::GetItemText(HTREEITEM hItem) const
{
    const uint32_t nLabel = Label(hItem);
    if (!(nLabel & LABEL_IN_PARENT))
        return m_labels.Get(nLabel);
    return m_labels.Get(Label(GetParentItem(hItem))).substr(nLabel >> 16 & MAX_OFFSET_IN_PARENT, nLabel & 0xFFFF);
}

void CElementTree::SetItemText(HTREEITEM hItem, std::string_view strLabel)
{
    const uint32_t nLabel = AddLabel(strLabel, 0, LabelKind::Common);
    DetachChildLabels(hItem);
    Label(hItem) = nLabel;
    if (m_pObserver)
        m_pObserver->OnItemTextChanged(hItem);
}

int CElementTree::GetItemData(HTREEITEM hItem) const
{
    const HTREEITEM hRecord = HasRecord(hItem) ? hItem : OwnerOf(hItem);
    return DataOfRecord(hRecord, Record(hRecord));
}

HTREEITEM CElementTree::GetParentItem(HTREEITEM hItem) const
{
    if (!HasRecord(hItem))
        return OwnerOf(hItem);
    return ParentOfRecord(hItem, Record(hItem));
}

HTREEITEM CElementTree::ParentOfRecord(HTREEITEM hItem, RECORD record) const
{
    const uint32_t nCode = static_cast<uint32_t>(record & FIELD_PARENT);
    if (nCode < PARENT_FAR)
        return nCode ? hItem - nCode : 0;
    if (nCode == PARENT_ASIDE)
        return m_mapParent.at(hItem);
    return m_vecFarParents[(hItem - 1) >> SEGMENT_BITS][nCode - PARENT_FAR];
}

HTREEITEM CElementTree::GetChildItem(HTREEITEM hItem) const
{
    return FirstChildOf(hItem);
}

HTREEITEM CElementTree::GetNextSiblingItem(HTREEITEM hItem) const
{
    return NextOf(hItem);
}

HTREEITEM CElementTree::GetPrevSiblingItem(HTREEITEM hItem) const
{
    // The previous sibling's items end just before this one: climb from
    // there until a child of the same parent.
    const HTREEITEM hParent = GetParentItem(hItem);
    for (HTREEITEM h = hItem - 1; h != hParent; h = GetParentItem(h)) {
        if (GetParentItem(h) == hParent)
            return h;
    }
    return 0;
}

HTREEITEM CElementTree::LastItemBefore(HTREEITEM hParent, int nData) const
{
    // The items below hParent have the handles after it, up to the next
    // item that is not below it: no walk along thousands of siblings.
    const HTREEITEM hEnd = NextOutside(hParent, 0);
    HTREEITEM hLow = hParent + 1;
    HTREEITEM hHigh = hEnd ? hEnd : static_cast<HTREEITEM>(m_nCount + 1);
    while (hLow < hHigh) {
        const HTREEITEM hMid = hLow + (hHigh - hLow) / 2;
        if (GetItemData(hMid) < nData)
            hLow = hMid + 1;
        else
            hHigh = hMid;
    }
    return hLow > hParent + 1 ? hLow - 1 : 0;
}

size_t CElementTree::GetMemorySize() const
{
    const size_t nAside = (m_mapParent.size() + m_mapNext.size() + m_mapData.size()) *
                          (2 * sizeof(HTREEITEM) + 2 * sizeof(void*));
    size_t nFar = 0;
    for (const auto& vecFar : m_vecFarParents)
        nFar += vecFar.capacity() * sizeof(HTREEITEM);
    return m_nCount * sizeof(uint32_t) + BlocksFor(m_nCount, 64) * (sizeof(uint64_t) + sizeof(uint32_t)) +
           m_nRecords * sizeof(RECORD) + nFar + nAside + m_labels.GetMemorySize();
}

CElementTree::RECORD& CElementTree::Record(HTREEITEM hItem)
{
    // Most often the parent of the item being inserted.
    if (hItem == m_hLastRecord)
        return RecordAt(m_nRecords - 1);
    const size_t nIndex = hItem - 1;
    const ITEMBLOCK& items = Items(hItem);
    const size_t nWord = (nIndex / 64) % WORDS_PER_BLOCK;
    const uint64_t nBefore = items.arrRecordBits[nWord] & ((uint64_t(1) << (nIndex % 64)) - 1);
    return RecordAt(items.arrRecordsBefore[nWord] + CountBits(nBefore));
}

// The parent of an attached item: the nearest item before it that has a
// record, at most MAX_ATTACHED_DISTANCE back.
HTREEITEM CElementTree::OwnerOf(HTREEITEM hAttached) const
{
    const size_t nIndex = hAttached - 1;
    size_t nWord = nIndex / 64;
    uint64_t nBits = RecordWord(nWord) & ((uint64_t(1) << (nIndex % 64)) - 1);
    while (!nBits)
        nBits = RecordWord(--nWord);
    return static_cast<HTREEITEM>(nWord * 64 + (63 - __builtin_clzll(nBits)) + 1);
}

uint32_t CElementTree::ImagesOf(HTREEITEM hItem) const
{
    if (HasRecord(hItem))
        return static_cast<uint32_t>(Record(hItem) >> IMAGES_SHIFT & FIELD_IMAGES);
    return static_cast<uint32_t>(Record(OwnerOf(hItem)) >> CHILD_IMAGES_SHIFT & FIELD_IMAGES);
}

int CElementTree::DataOfRecord(HTREEITEM hItem, RECORD record) const
{
    const uint32_t nData = static_cast<uint32_t>(record >> DATA_SHIFT);
    return nData == DATA_ASIDE ? m_mapData.at(hItem) : static_cast<int>(nData);
}

HTREEITEM CElementTree::NextOf(HTREEITEM hItem) const
{
    const bool bRecord = HasRecord(hItem);
    if (bRecord) {
        const uint32_t nCode = static_cast<uint32_t>(Record(hItem) >> NEXT_SHIFT & FIELD_NEXT);
        if (nCode == NEXT_ASIDE)
            return m_mapNext.at(hItem);
        if (nCode)
            return hItem + nCode;
    } else if (!m_mapNext.empty()) {
        const auto it = m_mapNext.find(hItem);
        if (it != m_mapNext.end())
            return it->second;
    }
    // A sibling inserted just after an item is its next one; any other next
    // sibling was noted when it came.
    if (hItem >= m_nCount)
        return 0;
    if (!bRecord && !HasRecord(hItem + 1))
        return hItem + 1; // attached to the same item
    return GetParentItem(hItem + 1) == GetParentItem(hItem) ? hItem + 1 : 0;
}

// hNext: the item about to be inserted after hItem's items.
void CElementTree::SetNext(HTREEITEM hItem, HTREEITEM hNext)
{
    if (hNext == hItem + 1)
        return;
    const bool bRecord = HasRecord(hItem);
    const HTREEITEM nDistance = hNext - hItem;
    if (!bRecord || nDistance >= NEXT_ASIDE)
        m_mapNext[hItem] = hNext;
    if (bRecord)
        Record(hItem) |= uint64_t(nDistance < NEXT_ASIDE ? nDistance : NEXT_ASIDE) << NEXT_SHIFT;
}

// The parent field of a new record.
uint32_t CElementTree::ParentCode(HTREEITEM hItem, HTREEITEM hParent)
{
    if (!hParent)
        return 0;
    if (hItem - hParent < PARENT_FAR)
        return hItem - hParent;
    const size_t nSegment = (hItem - 1) >> SEGMENT_BITS;
    if (m_vecFarParents.size() <= nSegment)
        m_vecFarParents.resize(nSegment + 1);
    std::vector<HTREEITEM>& vecFar = m_vecFarParents[nSegment];
    for (size_t i = vecFar.size(), nLooked = 0; i-- > 0 && nLooked < FAR_PARENTS_LOOKED_AT; ++nLooked) {
        if (vecFar[i] == hParent)
            return static_cast<uint32_t>(PARENT_FAR + i);
    }
    if (vecFar.size() < PARENT_ASIDE - PARENT_FAR) {
        vecFar.push_back(hParent);
        return static_cast<uint32_t>(PARENT_FAR + vecFar.size() - 1);
    }
    m_mapParent[hItem] = hParent;
    return PARENT_ASIDE;
}

// Whether hItem, about to be inserted under hParent, can do without a
// record: it follows hParent or hParent's attached items, shares their
// images and has hParent's data.
bool CElementTree::Attaches(HTREEITEM hItem, HTREEITEM hParent, uint32_t nImages, int nData) const
{
    if (!hParent || hItem - hParent > MAX_ATTACHED_DISTANCE || !HasRecord(hParent))
        return false;
    const RECORD parent = Record(hParent);
    if (hItem != hParent + 1 &&
        (m_hLastOwner != hParent || (parent >> CHILD_IMAGES_SHIFT & FIELD_IMAGES) != nImages))
        return false;
    return DataOfRecord(hParent, parent) == nData;
}

// hOwner: the parent of an attached item, 0 for an item with a record.
void CElementTree::Append(HTREEITEM hItem, uint32_t nLabel, HTREEITEM hOwner, RECORD record)
{
    const bool bRecord = !hOwner;
    const size_t nIndex = hItem - 1;
    ITEMBLOCK& items = Items(hItem);
    const size_t nWord = (nIndex / 64) % WORDS_PER_BLOCK;
    if (nIndex % 64 == 0) {
        items.arrRecordBits[nWord] = 0;
        items.arrRecordsBefore[nWord] = static_cast<uint32_t>(m_nRecords);
    }
    items.arrLabels[nIndex & (ITEM_BLOCK_SIZE - 1)] = nLabel;
    if (bRecord) {
        items.arrRecordBits[nWord] |= uint64_t(1) << (nIndex % 64);
        RecordAt(m_nRecords) = record;
        ++m_nRecords;
        m_hLastRecord = hItem;
    }
    m_hLastOwner = hOwner;
    ++m_nCount;
}

// The item after hItem's items in document order, or 0 when there is none
// before the climb reaches hStop, an ancestor of hItem (0: the top).
HTREEITEM CElementTree::NextOutside(HTREEITEM hItem, HTREEITEM hStop) const
{
    for (HTREEITEM h = hItem; h != hStop; h = GetParentItem(h)) {
        if (const HTREEITEM hNext = NextOf(h))
            return hNext;
    }
    return 0;
}

HTREEITEM CElementTree::FirstChildOf(HTREEITEM hParent) const
{
    if (!hParent)
        return m_hFirstTop;
    // Children get handles in the order they come, so the item after a
    // parent, if it is a child at all, is the first one.
    if (hParent >= m_nCount)
        return 0;
    if (!HasRecord(hParent + 1))
        return HasRecord(hParent) ? hParent + 1 : 0;
    return GetParentItem(hParent + 1) == hParent ? hParent + 1 : 0;
}

// nSpineKept: how many entries of the spine stay when the new item goes
// in; they are the new item's ancestors.
HTREEITEM CElementTree::LastChildOf(HTREEITEM hParent, size_t& nSpineKept)
{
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
    throw std::invalid_argument("tree items come in document order");
}

// A label within its parent's (an attribute's within its element's) is
// found from the parent's, wherever the pool keeps that.
uint32_t CElementTree::AddLabel(std::string_view strLabel, HTREEITEM hParent, LabelKind kind)
{
    if (strLabel.size() > CLabelPool::MAX_LENGTH)
        throw std::out_of_range("tree label too long");
    if (hParent && hParent <= m_nCount && !strLabel.empty() && strLabel.size() <= MAX_LENGTH_IN_PARENT &&
        !(Label(hParent) & LABEL_IN_PARENT)) {
        const std::string_view strParent = m_labels.Get(Label(hParent));
        const std::less_equal<const char*> notAfter;
        if (notAfter(strParent.data(), strLabel.data()) &&
            notAfter(strLabel.data() + strLabel.size(), strParent.data() + strParent.size()) &&
            static_cast<size_t>(strLabel.data() - strParent.data()) <= MAX_OFFSET_IN_PARENT)
            return LABEL_IN_PARENT | static_cast<uint32_t>(strLabel.data() - strParent.data()) << 16 |
                   static_cast<uint32_t>(strLabel.size());
    }
    return kind == LabelKind::Unique ? m_labels.AddNew(strLabel) : m_labels.Add(strLabel);
}

// Before hParent's label changes: the labels of its children that are
// found within it get bytes of their own.
void CElementTree::DetachChildLabels(HTREEITEM hParent)
{
    for (HTREEITEM h = FirstChildOf(hParent); h; h = NextOf(h)) {
        if (Label(h) & LABEL_IN_PARENT)
            Label(h) = m_labels.Add(GetItemText(h));
    }
}

void CElementTree::Reserve()
{
    if (m_nCount == TVI_ROOT - 1)
        throw std::length_error("the element tree has too many items");
    // Left uninitialised: each item is written whole when it is made, and
    // pages nobody writes cost nothing.
    if (m_nCount == m_vecItemBlocks.size() * ITEM_BLOCK_SIZE)
        m_vecItemBlocks.emplace_back(static_cast<ITEMBLOCK*>(CLargeBlock::Allocate(sizeof(ITEMBLOCK))));
    if (m_nRecords == m_vecRecordBlocks.size() * RECORD_BLOCK_SIZE)
        m_vecRecordBlocks.emplace_back(static_cast<RECORDBLOCK*>(CLargeBlock::Allocate(sizeof(RECORDBLOCK))));
}
