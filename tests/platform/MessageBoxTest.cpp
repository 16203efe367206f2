#include "platform/Prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses Enter in the message box once it shows.
void PressEnterInTheBox()
{
    QTimer::singleShot(0, [] {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(pWidget) && pWidget->isVisible()) {
                QTest::keyClick(pWidget, Qt::Key_Return);
                return;
            }
        }
        PressEnterInTheBox(); // not shown yet
    });
}

} // namespace

// A real box, as the user gets it: Enter answers its default button, the
// second one for a question whose Yes gives something up.
TEST(MessageBox, EnterAnswersTheDefaultButton)
{
    const struct {
        UINT nType;
        int nExpected;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        PressEnterInTheBox();
        EXPECT_EQ(AfxMessageBox("Discard them?", c.nType), c.nExpected);
    }
}
