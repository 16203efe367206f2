/*
 * Starts the application through the shared fixture and checks what the user would find: window
 * title, active pane, focus, document text and messages. The failing start is the exception: it
 * builds the application object itself, because there InitInstance has to return false and leave
 * no main window.
 */
#include "AppFixture.h"

#include "platform/CSplitterWnd.h"
#include "platform/CView.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, WithoutArgumentsShowsAnUntitledDocumentInTheXmlPane)
{
    Start();
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Untitled - Quillet");
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Frame()->GetActiveView(), Pane(1));
    Activate();
    EXPECT_EQ(QApplication::focusWidget(), Pane(1)->GetWidget());
    EXPECT_EQ(Pane(0)->GetWidget()->width(), 200);
    EXPECT_EQ(Doc()->m_TextBuffer.LineCount(), 1);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(StartupTest, WithAFileArgumentOpensIt)
{
    WriteFile(Path("catalog.xml"), "<catalog/>\r\n");
    // The option comes first, so the test fails if the first argument is simply taken as the file
    // name.
    Start({"--some-option", Path("catalog.xml")});
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "catalog.xml - Quillet");
    EXPECT_EQ(Doc()->GetPathName(), Path("catalog.xml"));
    EXPECT_EQ(Text(), "<catalog/>\r\n");
}

TEST_F(StartupTest, AFileThatCannotBeOpenedEndsStartUp)
{
    m_pApp = std::make_unique<CQuilletApp>(std::vector<std::string>{Path("missing.xml")});
    EXPECT_FALSE(m_pApp->InitInstance());
    EXPECT_EQ(m_pApp->GetMainWnd(), nullptr);
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_NE(m_arrMessages[0].find("No such file or directory"), std::string::npos);
}

TEST_F(StartupTest, AboutShowsTheAboutBox)
{
    Start();
    QString strShown;
    // The hook answers in place of the dialog and writes to strShown by reference, so strShown is
    // declared first and outlives it.
    CPromptHookScope hook({nullptr, nullptr,
                           [&strShown](QDialog& dlg) {
                               strShown = dlg.objectName() + QLatin1Char(':') + dlg.windowTitle();
                               return 1;
                           },
                           nullptr});
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_APP_ABOUT));
    EXPECT_EQ(strShown.toStdString(), "100:About Quillet");
}

} // namespace
