#pragma once

#include "platform/CImageList.h"
#include "platform/CView.h"
#include "xml/TreeItem.h"

#include <QTreeView>

#include <memory>

class CElementTreeModel;
class CQuilletDoc;
class QStyle;

// The left pane: the element tree of the document's last parse. Selecting
// an item moves the XML view to the item's line; a right click offers the
// "Tree" pop-up menu.
class CLeftView : public QTreeView, public CView {
    Q_OBJECT

public:
    CLeftView();
    ~CLeftView() override;

    QWidget* GetWidget() override { return this; }
    CQuilletDoc* GetDocument() const;
    void OnInitialUpdate() override;

    CElementTreeModel* GetModel() const { return m_pModel.get(); }
    HTREEITEM GetSelectedItem() const;
    void SelectItem(HTREEITEM hItem);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void OnSelChanged(HTREEITEM hNewItem);
    void OnRightClick(CPoint ptScreen);

private:
    // Closed folder, open folder, page, page with a blue mark.
    CImageList m_imlTree;
    std::unique_ptr<QStyle> m_pStyle;
    std::unique_ptr<CElementTreeModel> m_pModel;
};
