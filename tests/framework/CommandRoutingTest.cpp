/*
 * Drives the fixture application through commands, menus, the toolbar and idle time, and checks
 * who handled what by reading the shared call log. A command is offered to the active view, then
 * the document, the frame and the application, and the first with a handler runs it. The state of
 * menu items and buttons comes through CCmdUI: without a handler they are disabled, and an update
 * handler may set the state, check mark or text. Tests that compare the log clear it after
 * choosing the active view, as activation itself writes to it.
 */
#include "FrameworkFixtures.h"

#include "framework/CStatusBar.h"
#include "framework/CToolBar.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CommandRoutingTest : public ::testing::Test {
protected:
    // Builds the whole application with its window. The casts rely on CTestFrame::OnCreateClient,
    // which fills panes 0 and 1 with CTestView objects. The log is cleared last so that start-up
    // activations do not count.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pFrame = m_app.GetMainWnd();
        m_pLeft = static_cast<CTestView*>(m_pFrame->GetSplitter()->GetPane(0));
        m_pRight = static_cast<CTestView*>(m_pFrame->GetSplitter()->GetPane(1));
        m_log.clear();
    }

    // Asks for a command's state the way a menu or button does: the CCmdUI is sent through the
    // frame and comes back filled in.
    CCmdUI Update(UINT nID, CCmdUI::Kind nKind = CCmdUI::MENU_ITEM)
    {
        CCmdUI state(nID, nKind);
        state.DoUpdate(m_pFrame);
        return state;
    }

    // Must stand before m_app, which keeps a reference to it: members are built in order and
    // destroyed in reverse.
    CallLog m_log;
    CTestApp m_app{m_log};
    CFrameWnd* m_pFrame = nullptr;
    CTestView* m_pLeft = nullptr;
    CTestView* m_pRight = nullptr;
};

TEST_F(CommandRoutingTest, CommandsGoToActiveViewThenDocumentThenFrameThenApplication)
{
    m_pFrame->SetActiveView(m_pRight);
    m_log.clear();
    struct Case {
        UINT nID;
        const char* pszHandledBy;
    };
    // CMD_BOTH is mapped by the view and the document; a log of just "right:both" shows that the
    // route ends at the first handler. The range case sends 40010 + 3, hence 40013.
    const Case cases[] = {
        {CMD_VIEW_ONLY, "right:view"}, {CMD_BOTH, "right:both"}, {CMD_DOC_ONLY, "doc"},
        {CMD_FRAME_ONLY, "frame"},     {CMD_APP_ONLY, "app"},    {CMD_RANGE_FIRST + 3, "range:40013"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        m_log.clear();
        EXPECT_TRUE(m_pFrame->ExecuteCommand(c.nID));
        EXPECT_EQ(m_log, CallLog{c.pszHandledBy});
    }
}

TEST_F(CommandRoutingTest, OnlyTheActiveViewSeesViewCommands)
{
    m_pFrame->SetActiveView(m_pLeft);
    m_log.clear();
    m_pFrame->ExecuteCommand(CMD_VIEW_ONLY);
    EXPECT_EQ(m_log, CallLog{"left:view"});
}

TEST_F(CommandRoutingTest, UnhandledOrDisabledCommandsDoNotRun)
{
    m_pFrame->SetActiveView(m_pRight);
    m_log.clear();
    EXPECT_FALSE(m_pFrame->ExecuteCommand(CMD_NOBODY));
    EXPECT_FALSE(m_pFrame->ExecuteCommand(CMD_DISABLED));
    // CMD_DISABLED does have a handler that would log "right:disabled", so the empty log shows
    // that the disabled state keeps it from running.
    EXPECT_TRUE(m_log.empty());
}

TEST_F(CommandRoutingTest, UpdateStateFollowsHandlers)
{
    m_pFrame->SetActiveView(m_pRight);
    struct Case {
        UINT nID;
        bool bEnabled;
    };
    const Case cases[] = {
        {CMD_NOBODY, false},    // no handler anywhere
        {CMD_DISABLED, false},  // its update handler says so
        {CMD_DOC_ONLY, true},   // a handler and no update handler
        {CMD_APP_ONLY, true},   {CMD_RANGE_LAST, true},
        {CMD_BOTH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        EXPECT_EQ(Update(c.nID).IsEnabled(), c.bEnabled);
    }
}

TEST_F(CommandRoutingTest, UpdateHandlerSetsTextOnlyForMenuItems)
{
    m_pFrame->SetActiveView(m_pRight);
    const CCmdUI menu = Update(CMD_BOTH, CCmdUI::MENU_ITEM);
    EXPECT_TRUE(menu.HasText());
    EXPECT_EQ(menu.GetText(), "Both of right");
    EXPECT_EQ(menu.GetCheck(), 1);
    const CCmdUI button = Update(CMD_BOTH, CCmdUI::TOOL_BUTTON);
    EXPECT_FALSE(button.HasText());
    EXPECT_TRUE(button.IsEnabled());
}

TEST_F(CommandRoutingTest, OpeningAMenuRunsItsUpdateHandlers)
{
    // View menu: the bar toggles are checked while the bars show.
    QAction* pToolbarItem = m_pFrame->FindMenuAction(ID_VIEW_TOOLBAR);
    ASSERT_NE(pToolbarItem, nullptr);
    m_pFrame->GetToolBar()->hide();
    QMenu* pViewMenu = qobject_cast<QMenu*>(pToolbarItem->associatedObjects().first());
    ASSERT_NE(pViewMenu, nullptr);
    // Qt emits aboutToShow just before a menu opens; emitting it by hand runs the update handlers
    // with no popup on screen.
    emit pViewMenu->aboutToShow();
    EXPECT_TRUE(pToolbarItem->isCheckable());
    EXPECT_FALSE(pToolbarItem->isChecked());

    EXPECT_TRUE(m_pFrame->ExecuteCommand(ID_VIEW_TOOLBAR));
    emit pViewMenu->aboutToShow();
    EXPECT_FALSE(m_pFrame->GetToolBar()->isHidden());
    EXPECT_TRUE(pToolbarItem->isChecked());

    // Edit menu: Undo has no handler in these fixtures.
    QAction* pUndo = m_pFrame->FindMenuAction(ID_EDIT_UNDO);
    // Enabled first, so that the disabled state below can only come from the update.
    pUndo->setEnabled(true);
    emit qobject_cast<QMenu*>(pUndo->associatedObjects().first())->aboutToShow();
    EXPECT_FALSE(pUndo->isEnabled());
}

TEST_F(CommandRoutingTest, IdleUpdatesToolbarButtonsAndStatusPanes)
{
    m_pFrame->SetActiveView(m_pRight);
    CToolBar* pToolBar = m_pFrame->GetToolBar();
    CStatusBar* pStatus = m_pFrame->GetStatusBar();
    // Text is put in first, so that the blank pane below proves the idle update cleared it.
    pStatus->SetPaneText(pStatus->CommandToIndex(ID_INDICATOR_CAPS), "CAP");
    PumpMessages();

    for (int i = 0; i < pToolBar->GetButtonCount(); ++i) {
        const UINT nID = pToolBar->GetItemID(i);
        SCOPED_TRACE(nID);
        if (nID == ID_SEPARATOR)
            continue;
        // CTestFrame handles Copy; the fixtures map none of the other three, so those handlers
        // come from the framework classes.
        const bool bHandled = nID == ID_FILE_NEW || nID == ID_FILE_OPEN || nID == ID_FILE_SAVE || nID == ID_EDIT_COPY;
        EXPECT_EQ(pToolBar->GetItemAction(i)->isEnabled(), bHandled);
    }
    // Panes without a handler are blank.
    EXPECT_EQ(pStatus->GetPaneText(pStatus->CommandToIndex(ID_INDICATOR_CAPS)), "");
    EXPECT_EQ(pStatus->GetPaneText(pStatus->CommandToIndex(ID_INDICATOR_POSITION)), "");
}

TEST_F(CommandRoutingTest, ActivatingAViewTellsBothViews)
{
    m_pFrame->SetActiveView(m_pLeft);
    m_log.clear();
    m_pFrame->SetActiveView(m_pRight);
    EXPECT_EQ(m_log, (CallLog{"left:deactivated", "right:activated"}));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pRight);
}

// With two panes, next goes from 0 to 1 and back to 0, and previous from pane 0 goes to pane 1.
TEST_F(CommandRoutingTest, NextPaneWrapsAroundBothWays)
{
    m_pFrame->SetActiveView(m_pLeft);
    EXPECT_TRUE(m_pFrame->ExecuteCommand(ID_NEXT_PANE));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pRight);
    EXPECT_TRUE(m_pFrame->ExecuteCommand(ID_NEXT_PANE));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pLeft);
    EXPECT_TRUE(m_pFrame->ExecuteCommand(ID_PREV_PANE));
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pRight);
}

} // namespace

namespace {

TEST_F(CommandRoutingTest, PopupMenuChoiceGoesThroughTheRouting)
{
    m_pFrame->SetActiveView(m_pRight);
    m_log.clear();
    QStringList arrItems;
    CPoint ptShown;
    // Takes the place of the popup on screen: it emits aboutToShow so that the items get their
    // state, records them, and returns a command as if the user had chosen it.
    CPromptHookScope hook({nullptr, nullptr, nullptr, [&](QMenu& menu, CPoint pt) {
                               emit menu.aboutToShow();
                               for (QAction* pAction : menu.actions()) {
                                   if (!pAction->isSeparator())
                                       arrItems << pAction->text() + (pAction->isEnabled() ? "" : " (off)");
                               }
                               ptShown = pt;
                               return ID_EDIT_SELECT_ALL;
                           }});
    m_pFrame->TrackPopupMenu(IDR_POPUPS, 1, CPoint(-1, -1));
    EXPECT_EQ(ptShown, CPoint(-1, -1));
    ASSERT_EQ(arrItems.size(), 19);
    EXPECT_EQ(arrItems[0].toStdString(), "&Parse Document (off)");
    EXPECT_EQ(arrItems[2].toStdString(), "Go To &Matching Tag\tCtrl+M (off)");
    EXPECT_EQ(arrItems[3].toStdString(), "&Validate\tF8 (off)");
    EXPECT_EQ(arrItems[10].toStdString(), "Select &All\tCtrl+A");
    EXPECT_EQ(arrItems[17].toStdString(), "F&ormat Document\tCtrl+Shift+F (off)");
    EXPECT_EQ(arrItems[18].toStdString(), "&Linearize Document (off)");
    // CTestView maps Select All to OnViewOnly, so the choice shows up as "right:view".
    EXPECT_EQ(m_log, CallLog{"right:view"});

    arrItems.clear();
    m_pFrame->TrackPopupMenu(IDR_POPUPS, 0, CPoint(10, 20));
    EXPECT_EQ(arrItems, QStringList{"&Parse Document (off)"});
}

} // namespace
