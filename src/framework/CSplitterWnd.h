#pragma once

#include "base/Geometry.h"

#include <QSplitter>
#include <memory>
#include <vector>

class CFrameWnd;
class CView;

// One row of panes side by side, each a view it owns. The bars between
// them can be dragged.
class CSplitterWnd : public QSplitter {
    Q_OBJECT

public:
    explicit CSplitterWnd(CFrameWnd* pFrame);
    ~CSplitterWnd() override;

    // Adds pView as the next column with the given initial size.
    void AddPane(std::unique_ptr<CView> pView, CSize sizeInit);
    int GetColumnCount() const { return static_cast<int>(m_arrPanes.size()); }
    CView* GetPane(int nCol) const;
    int IndexOf(const CView* pView) const;
    // The pane whose widget holds pWidget, or null.
    CView* PaneOf(const QWidget* pWidget) const;

    // Makes the pane the frame's active view and gives it the focus.
    void SetActivePane(int nCol);
    // F6 and Shift+F6: the next or previous pane, wrapping around.
    void ActivateNext(bool bPrev);

private:
    CFrameWnd* m_pFrame;
    std::vector<std::unique_ptr<CView>> m_arrPanes;
    QList<int> m_arrInitWidths;
};
