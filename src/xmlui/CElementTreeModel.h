#pragma once

#include "xml/IElementTreeObserver.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <unordered_map>
#include <vector>

class CElementTree;

// Shows an element tree to a Qt view. Rows are looked up lazily: only the
// children of items the view has opened are listed, so a tree of millions
// of items costs the view nothing until it is expanded.
class CElementTreeModel : public QAbstractItemModel, public IElementTreeObserver {
    Q_OBJECT

public:
    // icons[i] is the picture of image index i.
    CElementTreeModel(CElementTree& tree, std::vector<QPixmap> arrPictures);
    ~CElementTreeModel() override;

    HTREEITEM ItemOf(const QModelIndex& index) const;
    QModelIndex IndexOf(HTREEITEM hItem) const;

    QModelIndex index(int nRow, int nColumn, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;

    void OnBeforeDeleteAll() override;
    void OnAfterDeleteAll() override;
    void OnItemInserted(HTREEITEM hItem) override;
    void OnItemTextChanged(HTREEITEM hItem) override;

private:
    const std::vector<HTREEITEM>& Children(HTREEITEM hParent) const;
    int RowOf(HTREEITEM hItem) const;
    HTREEITEM ParentKey(HTREEITEM hItem) const;
    QIcon Icon(int nImage, int nSelectedImage) const;
    void FinishReset();

    CElementTree& m_tree;
    std::vector<QPixmap> m_arrPictures;
    mutable std::unordered_map<int, QIcon> m_mapIcons;
    // Children of the items the view has asked about, keyed by parent
    // (TVI_ROOT for the top level); handles grow, so each list is sorted.
    mutable std::unordered_map<HTREEITEM, std::vector<HTREEITEM>> m_mapChildren;
    bool m_bResetPending = false;
};
