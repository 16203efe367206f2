/*
 * Checks that events are delivered and idle updates follow, both when messages are pumped by hand
 * and when the app runs its own loop, and that pumping reports a request to quit.
 */
#include "FrameworkFixtures.h"

#include "framework/CStatusBar.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(PumpMessagesTest, HandlesPendingEventsThenRunsIdleUpdates)
{
    CallLog log;
    CTestApp app(log);
    ASSERT_TRUE(app.InitInstance());
    CStatusBar* pStatus = app.GetMainWnd()->GetStatusBar();
    const int nCaps = pStatus->CommandToIndex(ID_INDICATOR_CAPS);
    // The text is a marker: an idle update blanks this pane, so finding it empty later proves that
    // one ran.
    pStatus->SetPaneText(nCaps, "CAP");

    bool bDelivered = false;
    QTimer::singleShot(0, [&bDelivered] { bDelivered = true; });
    EXPECT_TRUE(PumpMessages());
    EXPECT_TRUE(bDelivered);
    EXPECT_EQ(pStatus->GetPaneText(nCaps), ""); // the idle update ran
}

TEST(PumpMessagesTest, IdleUpdatesRunWhenTheEventLoopRunsOutOfWork)
{
    CallLog log;
    CTestApp app(log);
    ASSERT_TRUE(app.InitInstance());
    CStatusBar* pStatus = app.GetMainWnd()->GetStatusBar();
    const int nCaps = pStatus->CommandToIndex(ID_INDICATOR_CAPS);
    std::string strSeen = "not checked";
    QTimer::singleShot(0, [&] { pStatus->SetPaneText(nCaps, "CAP"); });
    // The delay gives the loop time to run dry after the first timer; the pane is read before
    // quitting.
    QTimer::singleShot(200, [&] {
        strSeen = pStatus->GetPaneText(nCaps);
        QCoreApplication::quit();
    });
    app.Run();
    EXPECT_EQ(strSeen, "");
}

TEST(PumpMessagesTest, ReturnsFalseOnceAskedToQuit)
{
    CallLog log;
    CTestApp app(log);
    ASSERT_TRUE(app.InitInstance());
    // A long loop inside a handler, as alignment runs; quitting ends it.
    int nRounds = 0;
    QTimer::singleShot(0, [&nRounds] {
        // Queued from inside the handler, so the quit can only be delivered by the nested pumping
        // below.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        while (PumpMessages() && nRounds < 1000)
            ++nRounds;
    });
    app.Run();
    EXPECT_LT(nRounds, 1000);
    EXPECT_TRUE(app.IsQuitRequested());
}

} // namespace
