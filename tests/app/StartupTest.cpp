/*
 * Covers start-up in two ways. The StartupTest cases build the application inside the test
 * process, with the arguments a command line would give, and look at the frame, the document and
 * the messages shown. The ProgramCommandLineTest case runs the built program as a child process,
 * because its exit code and terminal output are what counts there. Whatever start-up is to find,
 * such as files, permissions or the current folder, must be in place before Start() or
 * InitInstance().
 */
#include "AppFixture.h"

#include "framework/CSplitterWnd.h"
#include "framework/CView.h"
#include "recovery/CRecoveryFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, WithoutArgumentsShowsAnUntitledDocumentInTheXmlPane)
{
    Start();
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Untitled - Quillet");
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Frame()->GetActiveView(), Pane(1));
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // check below needs this first.
    Activate();
    EXPECT_EQ(QApplication::focusWidget(), Pane(1)->GetWidget());
    EXPECT_EQ(Pane(0)->GetWidget()->width(), 200);
    // An empty text still counts as one line.
    EXPECT_EQ(Doc()->TextBuffer().LineCount(), 1);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(StartupTest, WithAFileArgumentOpensIt)
{
    WriteFile(Path("catalog.xml"), "<catalog/>\r\n");
    Start({"--", Path("catalog.xml")});
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "catalog.xml - Quillet");
    EXPECT_EQ(Doc()->GetPathName(), Path("catalog.xml"));
    // The carriage return must survive loading.
    EXPECT_EQ(Text(), "<catalog/>\r\n");
}

TEST_F(StartupTest, AFileThatCannotBeOpenedEndsStartUp)
{
    WriteFile(Path("locked.xml"), "<locked/>");
    ASSERT_EQ(chmod(Path("locked.xml").c_str(), 0), 0);
    // The named object lives until the test returns and so covers InitInstance() below; an unnamed
    // temporary would be gone at the end of this line.
    const CFilePermissionsApply permissions;
    // The application is built by hand because the test needs the result of InitInstance(), which
    // must be false with no main window left behind.
    m_pApp = std::make_unique<CQuilletApp>(std::vector<std::string>{Path("locked.xml")});
    EXPECT_FALSE(m_pApp->InitInstance());
    EXPECT_EQ(m_pApp->GetMainWnd(), nullptr);
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], "Cannot open " + Path("locked.xml") + ".\nPermission denied");
}

TEST_F(StartupTest, AMissingFileOpensAsANewDocumentThatSaveCreates)
{
    Start({Path("new.xml")});
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(Doc()->GetPathName(), Path("new.xml"));
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "new.xml (new file) - Quillet");
    EXPECT_EQ(Frame()->GetMessageText(), "New file " + Path("new.xml") + ": Save creates it.");
    EXPECT_EQ(Text(), "");
    // The missing file alone does not make the document modified, and nothing appears on disk
    // until Save.
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("new.xml"))));

    Activate();
    Type("<new/>");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_arrMessages.empty());
    // The path is known from the argument, so Ctrl+S must write there without asking for a name.
    EXPECT_EQ(m_nFileDialogs, 0);
    EXPECT_EQ(ReadFile(Path("new.xml")), "<new/>");
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "new.xml - Quillet");
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(StartupTest, StartingRemovesTheTemporaryFileOfASaveKilledHalfWay)
{
    const std::string strTemp = Path("a.xml.quillet-Ab12cd");
    WriteFile(strTemp, "half of a save");
    const std::string strFolder = CRecoveryFile::Directory() + "/saving";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strFolder)));
    // The record's whole content is the path of the temporary file, which lies in a different
    // folder. Start-up must remove both the file and the record.
    WriteFile(strFolder + "/99999-1.save", strTemp);
    Start();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(strTemp)));
    EXPECT_TRUE(QDir(QString::fromStdString(strFolder)).isEmpty());
}

TEST_F(StartupTest, ANameAfterTwoDashesIsAFileEvenWhenItLooksLikeAnOption)
{
    WriteFile(Path("-dash.xml"), "<dash/>");
    // The argument is relative, so the current folder has to be the test's folder before Start().
    // The document then holds the full path.
    QDir::setCurrent(m_dir.path());
    Start({"--", "-dash.xml"});
    EXPECT_EQ(Doc()->GetPathName(), Path("-dash.xml"));
    EXPECT_EQ(Text(), "<dash/>");
}

// The program itself, as a shell runs it.
struct RUN {
    // The exit code, or -1 when the program crashed or did not finish in time.
    int nExit;
    std::string strOut;
    std::string strErr;
};

RUN RunQuillet(const QStringList& arrArgs)
{
    QProcess process;
    process.start(QStringLiteral(QUILLET_PROGRAM), arrArgs);
    // Closing the child's standard input gives it end-of-file, so it cannot hang waiting for
    // input.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        // After the kill the second wait lets the process end before the QProcess object is
        // destroyed.
        process.kill();
        process.waitForFinished();
        return {-1, "", "did not finish"};
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TEST(ProgramCommandLineTest, HelpVersionAndMistakesAnswerOnTheTerminal)
{
    const RUN help = RunQuillet({QStringLiteral("--help")});
    EXPECT_EQ(help.nExit, 0);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(help.strOut.rfind("Usage: quillet [OPTION]... [FILE]\n", 0), 0u) << help.strOut;
    EXPECT_NE(help.strOut.find("--version"), std::string::npos);

    const RUN version = RunQuillet({QStringLiteral("--version")});
    EXPECT_EQ(version.nExit, 0);
    EXPECT_EQ(version.strOut, "quillet (Quillet) " QUILLET_VERSION "\n");

    // Qt takes its own options first: only the unknown one is named.
    const RUN bad = RunQuillet({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-dash.xml")});
    EXPECT_EQ(bad.nExit, 2);
    EXPECT_EQ(bad.strOut, "");
    // A search and not an equality, so other lines on standard error do not fail the test.
    EXPECT_NE(bad.strErr.find("quillet: unknown option '-dash.xml'\nUsage: quillet [OPTION]... [FILE]\n"),
              std::string::npos)
        << bad.strErr;
    EXPECT_EQ(bad.strErr.find("platform"), std::string::npos) << bad.strErr;
}

TEST_F(StartupTest, AboutShowsTheAboutBox)
{
    Start();
    // Declared before the hook that refers to it, so it outlives the hook. The name and title are
    // copied while the dialog is at hand.
    QString strShown;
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
