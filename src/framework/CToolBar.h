#pragma once

#include "res/ResourceIds.h"

#include <QToolBar>
#include <functional>
#include <vector>

class CCmdTarget;
class QAction;

// A toolbar built from a toolbar resource: 16 x 16 buttons with tool tips
// and fly-by prompts; each button's state comes from its update handler.
class CToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CToolBar(QWidget* pParent);

    // fnAction gives the action of a command (shared with the menu).
    bool LoadToolBar(UINT nIDResource, const std::function<QAction*(UINT)>& fnAction);
    int GetButtonCount() const { return static_cast<int>(m_arrButtons.size()); }
    // The command of button nIndex; 0 for a separator.
    UINT GetItemID(int nIndex) const { return m_arrButtons[nIndex].nID; }
    QAction* GetItemAction(int nIndex) const { return m_arrButtons[nIndex].pAction; }

    void OnUpdateCmdUI(CCmdTarget* pTarget);

private:
    struct BUTTON {
        UINT nID;
        QAction* pAction;
    };
    std::vector<BUTTON> m_arrButtons;
};
