#pragma once

#include "framework/CView.h"
#include "platform/CImageList.h"
#include "xml/TreeItem.h"

#include <QTreeView>

#include <memory>

class CElementTreeModel;
class CQuilletDoc;
class QLabel;
class QStyle;

// The left pane: the element tree of the document's last parse. Selecting
// an item shows the item's line in the XML view, the keyboard staying in the
// tree; Enter or a double-click on an item moves the focus to that line. A
// right click offers the "Tree" pop-up menu. A line above the tree says how
// far a parse has read, and that a tree is partial when the user abandoned
// its parse.
class CLeftView : public QTreeView, public CView {
    Q_OBJECT

public:
    CLeftView();
    ~CLeftView() override;

    QWidget* GetWidget() override { return this; }
    CQuilletDoc* GetDocument() const;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, long lHint, void* pHint) override;
    // What the line above the tree says; empty when it is hidden.
    std::string StateText() const;

    CElementTreeModel* GetModel() const { return m_pModel.get(); }
    HTREEITEM GetSelectedItem() const;
    void SelectItem(HTREEITEM hItem);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    // The tree lays out its viewport anew (after a new tree, for one): the
    // note keeps its room above it.
    void updateGeometries() override;
    void OnSelChanged(HTREEITEM hNewItem);
    // Asks the XML view to select the item's line, taking the focus or not.
    void ShowItemLine(HTREEITEM hItem, bool bTakeFocus);
    void OnRightClick(CPoint ptScreen);

private:
    void ShowTreeState();
    void PlaceStateLine();
    int StateLineHeight() const;

    // Closed folder, open folder, page, page with a blue mark.
    CImageList m_imlTree;
    std::unique_ptr<QStyle> m_pStyle;
    std::unique_ptr<CElementTreeModel> m_pModel;
    QLabel* m_pStateLine = nullptr;
};
