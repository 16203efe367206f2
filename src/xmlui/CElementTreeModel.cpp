// The element tree shown to Qt's tree view, its rows looked up lazily.

#include "xmlui/CElementTreeModel.h"

#include "xml/CElementTree.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// Longer labels are cut for display: measuring a label of megabytes (a huge
// attribute value) would stall the view.
constexpr size_t MAX_SHOWN_LABEL = 1024;

} // namespace

// Registers the model as the tree's observer, so each change reaches it through the On... methods
// below. The tree is held by reference and must outlive the model, because the destructor calls it
// once more to unregister.
CElementTreeModel::CElementTreeModel(CElementTree& tree, std::vector<QPixmap> arrPictures)
    : m_tree(tree), m_arrPictures(std::move(arrPictures))
{
    m_tree.SetObserver(this);
}

CElementTreeModel::~CElementTreeModel()
{
    m_tree.SetObserver(nullptr);
}

HTREEITEM CElementTreeModel::ItemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<HTREEITEM>(index.internalId()) : 0;
}

// An index carries the item's handle as its internal id, which ItemOf reads back. Handle 0 gives
// the invalid index, Qt's name for the invisible root.
QModelIndex CElementTreeModel::IndexOf(HTREEITEM hItem) const
{
    return hItem ? createIndex(RowOf(hItem), 0, static_cast<quintptr>(hItem)) : QModelIndex();
}

QModelIndex CElementTreeModel::index(int nRow, int nColumn, const QModelIndex& parent) const
{
    if (nColumn != 0 || nRow < 0)
        return {};
    const std::vector<HTREEITEM>& children = Children(parent.isValid() ? ItemOf(parent) : TVI_ROOT);
    if (nRow >= static_cast<int>(children.size()))
        return {};
    return createIndex(nRow, 0, static_cast<quintptr>(children[nRow]));
}

QModelIndex CElementTreeModel::parent(const QModelIndex& index) const
{
    // While a reset is pending, the handles in the view's old indexes may no longer name items, so
    // the tree is not asked about them.
    if (!index.isValid() || m_bResetPending)
        return {};
    // A top-level item has parent 0, which IndexOf turns into the invalid index.
    return IndexOf(m_tree.GetParentItem(ItemOf(index)));
}

int CElementTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(Children(parent.isValid() ? ItemOf(parent) : TVI_ROOT).size());
}

int CElementTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Answered from the tree itself, so that showing an item's expander does
// not list its children.
bool CElementTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_tree.GetRootItem() != 0;
    return parent.column() == 0 && m_tree.ItemHasChildren(ItemOf(parent));
}

QVariant CElementTreeModel::data(const QModelIndex& index, int nRole) const
{
    const HTREEITEM hItem = ItemOf(index);
    if (!hItem || m_bResetPending)
        return {};
    // The pane is narrow; a tip shows a label in full.
    if (nRole == Qt::DisplayRole || nRole == Qt::ToolTipRole) {
        const std::string_view strLabel = m_tree.GetItemText(hItem);
        if (strLabel.size() <= MAX_SHOWN_LABEL)
            return QString::fromUtf8(strLabel.data(), static_cast<qsizetype>(strLabel.size()));
        return QString::fromUtf8(strLabel.data(), MAX_SHOWN_LABEL) + QChar(0x2026);
    }
    if (nRole == Qt::DecorationRole)
        return Icon(m_tree.GetItemImage(hItem), m_tree.GetItemSelectedImage(hItem));
    return {};
}

// The whole tree is replaced at once (a parse, New): the view sees the new
// tree at the next turn of the event loop.
void CElementTreeModel::OnBeforeDeleteAll()
{
    // A second deletion before FinishReset has run joins the pending reset, so each
    // beginResetModel keeps a single endResetModel.
    if (m_bResetPending)
        return;
    m_bResetPending = true;
    beginResetModel();
    // Queued, so the tree can be refilled first; until then insertions and text changes are not
    // announced one by one.
    QMetaObject::invokeMethod(this, &CElementTreeModel::FinishReset, Qt::QueuedConnection);
}

void CElementTreeModel::OnAfterDeleteAll()
{
    m_mapChildren.clear();
}

void CElementTreeModel::FinishReset()
{
    if (!m_bResetPending)
        return;
    // Cleared again, because rowCount or index may have listed children of a half-filled tree
    // while the reset was pending.
    m_mapChildren.clear();
    m_bResetPending = false;
    endResetModel();
}

void CElementTreeModel::OnItemInserted(HTREEITEM hItem)
{
    if (m_bResetPending)
        return;
    const auto it = m_mapChildren.find(ParentKey(hItem));
    if (it == m_mapChildren.end())
        return; // nobody has listed these children yet
    // The new item is the last child and the cached list lacks it, so the list's size is its row:
    // with three children listed, it gets row 3.
    const int nRow = static_cast<int>(it->second.size());
    const HTREEITEM hParent = m_tree.GetParentItem(hItem);
    beginInsertRows(IndexOf(hParent), nRow, nRow);
    // Looked up afresh, since IndexOf may have added a list to the map after the iterator was
    // taken.
    m_mapChildren[ParentKey(hItem)].push_back(hItem);
    endInsertRows();
}

void CElementTreeModel::OnItemTextChanged(HTREEITEM hItem)
{
    if (m_bResetPending || m_mapChildren.find(ParentKey(hItem)) == m_mapChildren.end())
        return;
    const QModelIndex index = IndexOf(hItem);
    emit dataChanged(index, index);
}

// Lists an item's children on the first request and keeps the list, even an empty one. TVI_ROOT
// stands for the top level, whose items are the root item and its siblings.
const std::vector<HTREEITEM>& CElementTreeModel::Children(HTREEITEM hParent) const
{
    auto [it, bNew] = m_mapChildren.try_emplace(hParent);
    if (bNew) {
        for (HTREEITEM hChild = hParent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(hParent); hChild;
             hChild = m_tree.GetNextSiblingItem(hChild))
            it->second.push_back(hChild);
    }
    return it->second;
}

// The binary search relies on handles growing in sibling order: among siblings 3, 7 and 12, handle
// 7 is at row 1.
int CElementTreeModel::RowOf(HTREEITEM hItem) const
{
    const std::vector<HTREEITEM>& siblings = Children(ParentKey(hItem));
    return static_cast<int>(std::lower_bound(siblings.begin(), siblings.end(), hItem) - siblings.begin());
}

HTREEITEM CElementTreeModel::ParentKey(HTREEITEM hItem) const
{
    const HTREEITEM hParent = m_tree.GetParentItem(hItem);
    return hParent ? hParent : TVI_ROOT;
}

QIcon CElementTreeModel::Icon(int nImage, int nSelectedImage) const
{
    // Packs both picture numbers into one key, e.g. 2 and 3 into 515; pairs stay distinct while
    // the selected number is between 0 and 255.
    const int nKey = nImage * 256 + nSelectedImage;
    auto [it, bNew] = m_mapIcons.try_emplace(nKey);
    if (bNew) {
        // A number outside the pictures adds no pixmap, so an icon may stay empty.
        if (nImage >= 0 && nImage < static_cast<int>(m_arrPictures.size()))
            it->second.addPixmap(m_arrPictures[nImage], QIcon::Normal);
        if (nSelectedImage >= 0 && nSelectedImage < static_cast<int>(m_arrPictures.size()))
            it->second.addPixmap(m_arrPictures[nSelectedImage], QIcon::Selected);
    }
    return it->second;
}
