// The toolbar built from its resource table, with buttons kept up to date by
// update handlers.

#include "framework/CToolBar.h"

#include "framework/CCmdUI.h"
#include "res/StringTable.h"
#include "res/ToolBar.h"

#include <QAction>
#include <QIcon>

// Turns a toolbar resource into buttons and keeps their state current. LoadToolBar records each
// entry in m_arrButtons in table order, separators included, and OnUpdateCmdUI later walks that
// list and copies what the update handlers answer onto the actions. The actions come from fnAction
// and are not the toolbar's own, so an icon, tip or state set here shows wherever else the same
// action is used.
CToolBar::CToolBar(QWidget* pParent) : QToolBar(pParent)
{
    setObjectName(QString::number(ID_VIEW_TOOLBAR));
    setIconSize(QSize(16, 16));
    setMovable(true);
    setAllowedAreas(Qt::AllToolBarAreas);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

bool CToolBar::LoadToolBar(UINT nIDResource, const std::function<QAction*(UINT)>& fnAction)
{
    const CResTable<TOOLBUTTON> table = ::LoadToolBar(nIDResource);
    for (const TOOLBUTTON& button : table) {
        if (button.nID == ID_SEPARATOR) {
            m_arrButtons.push_back({ID_SEPARATOR, addSeparator()});
            continue;
        }
        QAction* pAction = fnAction(button.nID);
        const QIcon ownArt(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(button.pszPicture)));
        pAction->setIcon(button.pszThemeIcon ? QIcon::fromTheme(QLatin1String(button.pszThemeIcon), ownArt) : ownArt);
        const char* psz = LoadResString(button.nID);
        const QString strPrompt = QString::fromUtf8(psz ? psz : "");
        // The tip is what follows the first newline of the string: "Open a file\nOpen" gives
        // "Open", and a string without a newline gives an empty tip.
        pAction->setToolTip(strPrompt.section(QLatin1Char('\n'), 1));
        addAction(pAction);
        m_arrButtons.push_back({button.nID, pAction});
    }
    return !table.empty();
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* pTarget)
{
    for (const BUTTON& button : m_arrButtons) {
        if (button.nID == ID_SEPARATOR)
            continue;
        CCmdUI state(button.nID, CCmdUI::TOOL_BUTTON);
        state.DoUpdate(pTarget);
        button.pAction->setEnabled(state.IsEnabled());
        // An action turns checkable only once its handler has set a check, and stays so.
        if (state.HasCheck()) {
            button.pAction->setCheckable(true);
            button.pAction->setChecked(state.GetCheck() != 0);
        }
    }
}
