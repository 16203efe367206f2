/*
 * Checks how key presses become commands. The first test asks two key tables directly; the others
 * send keys to the right-hand view's widget or to the frame and look at the outcome. A key goes
 * first to the view's table, then to the frame's shortcuts, and last to the widget as plain input,
 * so m_arrKeysSeen stays empty when the key was taken earlier.
 */
#include "FrameworkFixtures.h"

#include "framework/CAccelTable.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AccelTableTest, LooksUpKeysWithTheirModifiers)
{
    const CAccelTable viewKeys(IDR_VIEW_KEYS);
    const CAccelTable mainKeys(IDR_MAINFRAME);
    struct Case {
        const CAccelTable& table;
        int nKey;
        Qt::KeyboardModifiers mods;
        UINT nExpected;
    };
    // The modifiers must match, so Ctrl+S saves while Ctrl+Alt+S gives 0, which means no entry.
    // The keypad flag is an exception and does not keep Delete from matching.
    const Case cases[] = {
        {viewKeys, Qt::Key_Left, Qt::NoModifier, ID_EDIT_CHAR_LEFT},
        {viewKeys, Qt::Key_Left, Qt::ShiftModifier, ID_EDIT_EXT_CHAR_LEFT},
        {viewKeys, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, ID_EDIT_EXT_TEXT_BEGIN},
        {viewKeys, Qt::Key_Backtab, Qt::ShiftModifier, ID_EDIT_UNTAB}, // Shift+Tab as it arrives
        {viewKeys, Qt::Key_Tab, Qt::NoModifier, ID_EDIT_TAB},
        {viewKeys, Qt::Key_Delete, Qt::KeypadModifier, ID_EDIT_DELETE},
        {viewKeys, Qt::Key_7, Qt::AltModifier, 37217},
        {viewKeys, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier, ID_EDIT_CLEAR_ALL_BOOKMARKS},
        {viewKeys, Qt::Key_Backspace, Qt::AltModifier, ID_EDIT_UNDO},
        {viewKeys, Qt::Key_F6, Qt::NoModifier, 0},
        {mainKeys, Qt::Key_F6, Qt::ShiftModifier, ID_PREV_PANE},
        {mainKeys, Qt::Key_S, Qt::ControlModifier, ID_FILE_SAVE},
        {mainKeys, Qt::Key_P, Qt::ControlModifier, ID_FILE_PRINT},
        {mainKeys, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.nKey | c.mods).toString().toStdString());
        const QKeyEvent event(QEvent::KeyPress, c.nKey, c.mods);
        EXPECT_EQ(c.table.Lookup(&event), c.nExpected);
    }
}

class KeyTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pFrame = m_app.GetMainWnd();
        m_pFrame->activateWindow();
        // Shortcuts and keyboard focus need an active window, so the tests cannot start before the
        // frame is one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
        m_pView = static_cast<CTestView*>(m_pFrame->GetSplitter()->GetPane(1));
        m_pFrame->SetActiveView(m_pView);
        m_log.clear();
    }

    CallLog m_log;
    CTestApp m_app{m_log};
    CFrameWnd* m_pFrame = nullptr;
    CTestView* m_pView = nullptr;
};

TEST_F(KeyTableTest, ViewKeyTableRoutesItsKeysToTheView)
{
    QTest::keyClick(&m_pView->m_wnd, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A is Select All in the view's table, which CTestView handles with OnViewOnly.
    EXPECT_EQ(m_log, CallLog{"right:view"});
    EXPECT_TRUE(m_pView->m_wnd.m_arrKeysSeen.empty());
}

TEST_F(KeyTableTest, ViewKeyTableComesBeforeTheFrameShortcuts)
{
    // Ctrl+C is in both tables; only the frame handles Copy here, and the
    // view's table keeps the key from it.
    QTest::keyClick(&m_pView->m_wnd, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_pView->m_wnd.m_arrKeysSeen.empty());

    // Without the table (the tree pane has none), the frame gets the key.
    m_pView->m_wnd.clearFocus();
    // Sent to the frame itself, the key never meets the view's table.
    QTest::keyClick(m_pFrame, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_log, CallLog{"frame"});
}

TEST_F(KeyTableTest, KeysOutsideTheViewTableReachTheFrameShortcuts)
{
    // F6 has no entry in the view's table. The view in pane 1 is active, so the next pane wraps
    // round to 0, and the keyboard focus must move with it.
    QTest::keyClick(&m_pView->m_wnd, Qt::Key_F6);
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pFrame->GetSplitter()->GetPane(0));
    EXPECT_TRUE(m_pFrame->GetSplitter()->GetPane(0)->GetWidget()->hasFocus());
}

TEST_F(KeyTableTest, TableKeyOfADisabledCommandIsConsumedAndDoesNothing)
{
    // Ctrl+Z is Undo in both tables and nobody handles it here.
    QTest::keyClick(&m_pView->m_wnd, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_pView->m_wnd.m_arrKeysSeen.empty());
}

TEST_F(KeyTableTest, OrdinaryKeysReachTheWidget)
{
    QTest::keyClick(&m_pView->m_wnd, Qt::Key_A);
    // The view's table does not take a plain A, so the widget records it.
    EXPECT_EQ(m_pView->m_wnd.m_arrKeysSeen, std::vector<int>{Qt::Key_A});
}

} // namespace
