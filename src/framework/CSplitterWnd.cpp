// The frame's row of panes, each a view it owns.

#include "framework/CSplitterWnd.h"

#include "framework/CFrameWnd.h"
#include "framework/CView.h"

CSplitterWnd::CSplitterWnd(CFrameWnd* pFrame) : QSplitter(Qt::Horizontal, pFrame), m_pFrame(pFrame)
{
    setChildrenCollapsible(false);
}

// The views go first, while the splitter still exists around their widgets.
CSplitterWnd::~CSplitterWnd()
{
    while (!m_arrPanes.empty())
        m_arrPanes.pop_back();
}

void CSplitterWnd::AddPane(std::unique_ptr<CView> pView, CSize sizeInit)
{
    // Taken before the move below, which leaves pView empty. The CView object belongs to
    // m_arrPanes, while addWidget puts its widget into the splitter.
    QWidget* pWidget = pView->GetWidget();
    addWidget(pWidget);
    m_arrPanes.push_back(std::move(pView));
    // Every pane keeps its width; the last one takes what the window gains.
    const int nCol = GetColumnCount() - 1;
    for (int i = 0; i < nCol; ++i)
        setStretchFactor(i, 0);
    setStretchFactor(nCol, 1);
    // One width is kept per pane, in column order, because setSizes takes the whole row. Adding a
    // pane therefore lays out the earlier ones by their initial widths again, not by where the
    // user dragged the bars.
    m_arrInitWidths.append(sizeInit.cx);
    pWidget->resize(sizeInit.cx, sizeInit.cy);
    setSizes(m_arrInitWidths);
}

CView* CSplitterWnd::GetPane(int nCol) const
{
    return nCol >= 0 && nCol < GetColumnCount() ? m_arrPanes[nCol].get() : nullptr;
}

int CSplitterWnd::IndexOf(const CView* pView) const
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (m_arrPanes[i].get() == pView)
            return i;
    }
    return -1;
}

CView* CSplitterWnd::PaneOf(const QWidget* pWidget) const
{
    // isAncestorOf stays within one window, so a widget in a separate dialog opened from a pane
    // does not count as part of that pane.
    for (const auto& pPane : m_arrPanes) {
        const QWidget* pPaneWidget = pPane->GetWidget();
        if (pPaneWidget == pWidget || pPaneWidget->isAncestorOf(pWidget))
            return pPane.get();
    }
    return nullptr;
}

void CSplitterWnd::SetActivePane(int nCol)
{
    if (CView* pView = GetPane(nCol))
        m_pFrame->SetActiveView(pView);
}

void CSplitterWnd::ActivateNext(bool bPrev)
{
    const int nCount = GetColumnCount();
    if (nCount == 0)
        return;
    const int nCurrent = IndexOf(m_pFrame->GetActiveView());
    // Adding nCount - 1 steps back without going negative. With three panes, next from 2 is (2 +
    // 1) % 3 = 0 and previous from 0 is (0 + 2) % 3 = 2. When the active view is not one of the
    // panes, IndexOf gives -1 and the first pane is taken in either direction.
    const int nNext = nCurrent < 0 ? 0 : (nCurrent + (bPrev ? nCount - 1 : 1)) % nCount;
    SetActivePane(nNext);
}
