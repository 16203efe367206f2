#pragma once

#include "res/ResourceIds.h"

#include <QStatusBar>
#include <string>
#include <vector>

class CCmdTarget;
class CMessagePane;
class QLabel;

// The status bar: pane 0 is the message pane and stretches; every other
// pane is as wide as its string-table text and shows what its update
// handler says, or nothing while it is disabled.
class CStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CStatusBar(QWidget* pParent);

    void SetIndicators(const UINT* pIDs, int nCount);
    int GetCount() const { return static_cast<int>(m_arrPanes.size()); }
    UINT GetItemID(int nIndex) const { return m_arrPanes[nIndex].nID; }
    int CommandToIndex(UINT nID) const;
    void SetPaneText(int nIndex, const std::string& strText);
    // Asks assistive tools to read the message pane's text out now.
    void AnnounceMessage();
    std::string GetPaneText(int nIndex) const;
    int GetPaneWidth(int nIndex) const;
    // Shows pWidget between the message pane and the other panes, as wide
    // as it asks to be and no taller than a pane's text, so that the status
    // bar keeps its height.
    void AddBesidePanes(QWidget* pWidget);

    void OnUpdateCmdUI(CCmdTarget* pTarget);

private:
    struct PANE {
        UINT nID;
        QLabel* pLabel;
        QString strText; // the text shown while enabled
    };
    void NameForTools(const PANE& pane);

    std::vector<PANE> m_arrPanes;
    CMessagePane* m_pMessagePane = nullptr;
};
