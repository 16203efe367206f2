/*
 * Checks that an exception leaving a Qt event handler does not end the program but is reported as
 * a message. A prompt hook collects the messages in place of message boxes. Failures in a paint
 * are held back until the event loop runs and are then reported as one; a timer's failure brings
 * its own text.
 */
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Paints by throwing as long as it is told to.
class CFailingWidget : public QWidget {
public:
    int m_nFailuresLeft = 0;
    int m_nPainted = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A failing paint throws before it is counted, so m_nPainted holds completed paints.
        if (m_nFailuresLeft > 0) {
            --m_nFailuresLeft;
            throw std::bad_alloc();
        }
        ++m_nPainted;
    }
};

class EventGuardTest : public ::testing::Test {
protected:
    EventGuardTest()
        : m_hooks({[this](const std::string& strText, UINT) {
                       m_arrMessages.push_back(strText);
                       return IDOK;
                   },
                   nullptr, nullptr, nullptr})
    {
    }

    std::vector<std::string> m_arrMessages;

private:
    // Declared after m_arrMessages so that the hook, which writes to it, is removed first.
    CPromptHookScope m_hooks;
};

TEST_F(EventGuardTest, AnEventHandlerThatThrowsFailsAloneAndIsReportedOnce)
{
    CFailingWidget widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    m_arrMessages.clear();

    // Paints that keep failing give one report, made after the paint.
    widget.m_nFailuresLeft = 3;
    // repaint() paints at once, so all three failures fall before the event loop runs again.
    for (int i = 0; i < 3; ++i)
        widget.repaint();
    EXPECT_TRUE(m_arrMessages.empty()) << "no message box from inside a paint";
    QCoreApplication::processEvents();
    EXPECT_EQ(m_arrMessages, std::vector<std::string>{"Not enough memory to complete this command."});
    widget.repaint();
    EXPECT_GT(widget.m_nPainted, 0);

    // A timer whose work fails with a reason of its own.
    m_arrMessages.clear();
    QTimer::singleShot(0, &widget, [] { throw std::runtime_error("The disk went away."); });
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_arrMessages, std::vector<std::string>{"The disk went away."});
}

} // namespace
