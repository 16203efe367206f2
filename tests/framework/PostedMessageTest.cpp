/*
 * Checks when a posted message arrives and who frees it. The message class counts its live
 * instances in an integer owned by the test, so a leak or an early deletion shows up as a wrong
 * count.
 */
#include "FrameworkFixtures.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

constexpr UINT WM_TEST = WM_USER + 1;

class CCountedMessage : public CPostedMessage {
public:
    explicit CCountedMessage(int& nAlive) : CPostedMessage(WM_TEST), m_nAlive(nAlive) { ++m_nAlive; }
    ~CCountedMessage() override { --m_nAlive; }

private:
    // Refers to the test's own counter, so the message must be destroyed while that counter still
    // exists.
    int& m_nAlive;
};

TEST(PostedMessageTest, ArrivesFromTheEventLoopAndBelongsToTheView)
{
    CallLog log;
    CTestView view(log, "v");
    int nAlive = 0;
    view.PostMessage(std::make_unique<CCountedMessage>(nAlive));
    EXPECT_TRUE(view.m_arrReceived.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(view.m_arrReceived.size(), 1u);
    EXPECT_EQ(view.m_arrReceived[0]->Message(), WM_TEST);
    EXPECT_EQ(nAlive, 1);
    view.m_arrReceived.clear();
    EXPECT_EQ(nAlive, 0);
}

TEST(PostedMessageTest, UndeliveredMessageIsFreedWithItsView)
{
    int nAlive = 0;
    {
        CallLog log;
        CTestView view(log, "v");
        view.PostMessage(std::make_unique<CCountedMessage>(nAlive));
        EXPECT_EQ(nAlive, 1);
    }
    EXPECT_EQ(nAlive, 0);
    // Runs the loop after the view is gone, to show that nothing still tries to deliver to it.
    QCoreApplication::processEvents();
}

} // namespace
