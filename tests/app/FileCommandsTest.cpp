/*
 * Drives the application through opening, saving, closing and File New, and checks the bytes on
 * disk, the document's state and the messages shown. A test queues its replies first, file names
 * in m_arrFileNames and answers in m_arrAnswers, then sends a key or a command and reads
 * m_arrMessages and m_nFileDialogs to see what was asked. Files passed to Start are written before
 * it. The last test saves into a folder that refuses new files, and a step hook copies the
 * recovery files at the moment the target is opened.
 */
#include "AppFixture.h"

#include "base/CSaveFile.h"
#include "recovery/CRecoveryFile.h"

#include <QApplication>
#include <QMenu>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileCommandsTest = AppTest;

TEST_F(FileCommandsTest, CtrlSWritesAnOpenedFileBackByteForByte)
{
    // The cases are CR LF, LF with no line end after the last line, and LF CR. A save that
    // normalised line ends or added a final one would change the bytes.
    const std::string cases[] = {
        "<a>\r\n  <b/>\r\n</a>\r\n",
        "<a>\n  <b/>\n</a>",
        "<a>\n\r  <b/>\n\r</a>\n\r",
    };
    Start();
    Activate();
    for (const std::string& strBytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(strBytes));
        WriteFile(Path("a.xml"), strBytes);
        // The previous turn left the document unmodified, so opening the next case must not bring
        // up a save prompt.
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
        // focusWidget is null while no window of the application has the focus, so Activate has to
        // come before the first key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(ReadFile(Path("a.xml")), strBytes);
    }
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(m_nFileDialogs, 0);
}

TEST_F(FileCommandsTest, SaveAsWritesTheTextUnderTheChosenName)
{
    WriteFile(Path("a.xml"), "<a/>\n");
    Start({Path("a.xml")});
    Type("<!-- -->");
    m_arrFileNames = {Path("b.xml")};
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE_AS));
    // The typed text goes in at the start, where the caret stands after an open, and the file's
    // own line end is kept.
    EXPECT_EQ(ReadFile(Path("b.xml")), "<!-- --><a/>\n");
    EXPECT_EQ(ReadFile(Path("a.xml")), "<a/>\n");
    EXPECT_EQ(Doc()->GetPathName(), Path("b.xml"));
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "b.xml - Quillet");
    EXPECT_EQ(Frame()->GetMessageText(), Path("b.xml"));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(FileCommandsTest, OpenAndSaveAsDialogsAreTitledForWhatTheyDo)
{
    Start();
    Activate();
    const struct {
        const char* pszKey; // pressed, or else the command is run
        UINT nID;
        const char* pszTitle;
    } cases[] = {
        {"Ctrl+O", ID_FILE_OPEN, "Open"},
        {nullptr, ID_FILE_SAVE_AS, "Save As"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTitle);
        // Only the message hook is set. With the others null the real file dialog comes up, and
        // the timer below has to answer it.
        const CPromptHookScope realDialogs({[](const std::string&, UINT) { return IDCANCEL; }, nullptr, nullptr,
                                            nullptr});
        QString strTitle;
        QTimer closer;
        // A modal dialog runs its own event loop inside the key press or the command, so only
        // something like a timer can reach it. Rejecting it lets that call return.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                strTitle = pDialog->windowTitle();
                pDialog->reject();
            }
        });
        closer.start(10);
        if (c.pszKey) {
            const QKeyCombination key = QKeySequence::fromString(c.pszKey)[0];
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        } else {
            Frame()->ExecuteCommand(c.nID);
        }
        // If no dialog came up, strTitle is still empty and the comparison fails.
        EXPECT_EQ(strTitle.toStdString(), c.pszTitle);
    }
}

// Linux file names are bytes; these are not UTF-8 (Latin-1 e acute, 0xFF).
TEST_F(FileCommandsTest, AFileNameThatIsNotUtf8OpensAndSavesUnderItsOwnName)
{
    const std::string strDir = m_dir.path().toStdString();
    // A \x escape takes in all the hex digits that follow it. Here '-' and '.' end the escapes, so
    // the name holds exactly the bytes E9 and FF.
    const std::string strPath = strDir + "/caf\xE9-\xFF.xml";
    std::ofstream(strPath, std::ios::binary) << "<a/>";
    // Reads the file by its raw name. One that cannot be opened gives "<missing>", so it is not
    // mistaken for an empty file.
    const auto Bytes = [](const std::string& strFile) {
        std::ifstream in(strFile, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
    };
    Start({strPath});
    Activate();
    EXPECT_EQ(Doc()->GetPathName(), strPath);
    EXPECT_EQ(Text(), "<a/>");
    // Each byte that is not UTF-8 is shown as the Latin-1 character of that value: E9 becomes
    // U+00E9, which is C3 A9 in UTF-8, and FF becomes U+00FF, which is C3 BF.
    EXPECT_EQ(Frame()->windowTitle(), QString::fromUtf8("caf\xC3\xA9-\xC3\xBF.xml - Quillet"));

    Type("x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Bytes(strPath), "x<a/>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(strDir), {}), 1) << "no file under another name";
    EXPECT_TRUE(m_arrMessages.empty());

    // The recent-file list keeps the bytes across runs and shows the name readably.
    m_pApp.reset();
    // No path is passed this time, so the recent-file entry must come from what the first run
    // stored.
    Start();
    QAction* pPlace = Frame()->FindMenuAction(ID_FILE_MRU_FILE1);
    auto* pFileMenu = qobject_cast<QMenu*>(pPlace->associatedObjects().first());
    // Qt emits aboutToShow when a menu is about to open. Emitting it by hand lets the list be
    // brought up to date without a menu on the screen.
    emit pFileMenu->aboutToShow();
    bool bListed = false;
    for (QAction* pAction : pFileMenu->actions())
        bListed = bListed || pAction->text() == QString::fromUtf8("&1 ") + QString::fromStdString(strDir) +
                                                   QString::fromUtf8("/caf\xC3\xA9-\xC3\xBF.xml");
    EXPECT_TRUE(bListed);
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_MRU_FILE1));
    EXPECT_EQ(Doc()->GetPathName(), strPath);
    EXPECT_EQ(Text(), "x<a/>");

    // Save As to another such name.
    const std::string strOther = strDir + "/\xFE\xFD.xml";
    m_arrFileNames = {strOther};
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(Bytes(strOther), "x<a/>");
    EXPECT_EQ(Doc()->GetPathName(), strOther);
    EXPECT_TRUE(m_arrMessages.empty());

    // The Open dialog does not list such a file, but takes its name typed
    // as the title shows it.
    const CPromptHookScope realDialogs({[](const std::string&, UINT) { return IDCANCEL; }, nullptr, nullptr, nullptr});
    QTimer typist;
    bool bTyped = false;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog)
            return;
        auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A name is typed once only. A dialog still open at a later tick is rejected, so a name
        // that is not accepted fails the path check below instead of leaving the test waiting.
        if (bTyped || !pName)
            return pDialog->reject(); // the dialog's own "File not found", or the dialog again
        bTyped = true;
        pName->setText(QString::fromStdString(strDir) + QString::fromUtf8("/caf\xC3\xA9-\xC3\xBF.xml"));
        // Pressed later, so that this timer can answer what the press may show.
        QMetaObject::invokeMethod(pName, [pName] { QTest::keyClick(pName, Qt::Key_Return); }, Qt::QueuedConnection);
    });
    typist.start(10);
    Activate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    // The document was at strOther before, so this path shows that the typed characters were
    // turned back into the bytes E9 and FF.
    EXPECT_EQ(Doc()->GetPathName(), strPath);
}

TEST_F(FileCommandsTest, SaveOfAnUntitledDocumentAsksForAName)
{
    Start();
    Type("<new/>");
    m_arrFileNames = {Path("new.xml")};
    // This is plain Save, not Save As: the dialog comes up because the document has no path yet.
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(m_nFileDialogs, 1);
    EXPECT_EQ(ReadFile(Path("new.xml")), "<new/>");
}

TEST_F(FileCommandsTest, SavePromptBeforeNewHonoursEachAnswer)
{
    struct Case {
        int nAnswer;
        bool bReplaced;   // the new document took the place of the old one
        bool bFileSaved;
    };
    // IDCANCEL stands last because it leaves a modified document behind, and opening the file for
    // a further case would then ask as well.
    const Case cases[] = {
        {IDYES, true, true},
        {IDNO, true, false},
        {IDCANCEL, false, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        // Written anew in each turn, since the IDYES case changes the file.
        WriteFile(Path("a.xml"), "<a/>");
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
        Type("<b/>");
        m_arrMessages.clear();
        m_arrAnswers = {c.nAnswer};
        Frame()->ExecuteCommand(ID_FILE_NEW);
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0], "Save changes to " + Path("a.xml") + "?");
        // The typed "<b/>" goes in before "<a/>", so a saved file reads "<b/><a/>" and an unsaved
        // one still reads "<a/>".
        EXPECT_EQ(ReadFile(Path("a.xml")), c.bFileSaved ? "<b/><a/>" : "<a/>");
        EXPECT_EQ(Doc()->GetTitle(), c.bReplaced ? "Untitled" : "a.xml");
        EXPECT_EQ(Text(), c.bReplaced ? "" : "<b/><a/>");
        EXPECT_EQ(Doc()->IsModified(), !c.bReplaced);
    }
}

TEST_F(FileCommandsTest, ClosingAModifiedDocumentAsksToSave)
{
    Start();
    Type("x");
    m_arrAnswers = {IDCANCEL};
    // QWidget::close returns false when the close event is ignored, which is how the cancelled
    // prompt shows here.
    EXPECT_FALSE(Frame()->close());
    EXPECT_TRUE(Frame()->isVisible());
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], "Save changes to Untitled?");

    m_arrAnswers = {IDNO};
    EXPECT_TRUE(Frame()->close());
    EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(FileCommandsTest, UnmodifiedDocumentClosesWithoutAsking)
{
    Start();
    EXPECT_TRUE(Frame()->close());
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(FileCommandsTest, ReadOnlyFileIsSavedUnderAnotherName)
{
    // A process that may override file permissions could write a file of mode 0400 all the same,
    // and the read-only state would not show.
    const CFilePermissionsApply permissions;
    WriteFile(Path("ro.xml"), "<ro/>");
    QFile::setPermissions(QString::fromStdString(Path("ro.xml")), QFileDevice::ReadOwner);
    Start({Path("ro.xml")});
    PumpMessages();
    EXPECT_TRUE(Doc()->TextBuffer().IsReadOnly());
    EXPECT_EQ(StatusPane(ID_INDICATOR_READ), "Read-only");

    m_arrFileNames = {Path("rw.xml")};
    // Save on a read-only file asks for a name, as it does for an untitled document. The new file
    // is writable, so the buffer's read-only state and its indicator must both go.
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(m_nFileDialogs, 1);
    EXPECT_EQ(ReadFile(Path("rw.xml")), "<ro/>");
    EXPECT_FALSE(Doc()->TextBuffer().IsReadOnly());
    PumpMessages();
    EXPECT_EQ(StatusPane(ID_INDICATOR_READ), "");
}

TEST_F(FileCommandsTest, SavingToAReadOnlyFileSaysWhyAndKeepsItsText)
{
    const CFilePermissionsApply permissions;
    WriteFile(Path("ro.xml"), "<ro/>");
    QFile::setPermissions(QString::fromStdString(Path("ro.xml")), QFileDevice::ReadOwner);
    Start();
    Type("<new/>");
    m_arrFileNames = {Path("ro.xml")};
    m_arrAnswers = {IDOK};
    // True means that the command found a handler, not that the save succeeded. The failure shows
    // in the message and in the document staying modified.
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(ReadFile(Path("ro.xml")), "<ro/>");
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_NE(m_arrMessages[0].find("Permission denied"), std::string::npos);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(FileCommandsTest, FailedSaveAsSaysWhyAndChangesNothing)
{
    WriteFile(Path("a.xml"), "<a/>");
    Start({Path("a.xml")});
    Type("x");
    // The folder is never created, so the system refuses the path with "No such file or
    // directory".
    m_arrFileNames = {Path("missing-folder/b.xml")};
    m_arrAnswers = {IDOK};
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE_AS));
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], "Cannot save " + Path("missing-folder/b.xml") + ".\nNo such file or directory");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), Path("a.xml"));
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "a.xml - Quillet");
}

TEST_F(FileCommandsTest, OpenOfAMissingFileKeepsTheCurrentDocument)
{
    WriteFile(Path("a.xml"), "<a/>");
    Start({Path("a.xml")});
    Type("x");
    // The order of the answers matters: the save prompt comes before the new file is tried.
    m_arrAnswers = {IDNO, IDOK}; // don't save; then the failure message
    EXPECT_EQ(m_pApp->OpenDocumentFile(Path("missing.xml")), nullptr);
    ASSERT_EQ(m_arrMessages.size(), 2u);
    EXPECT_EQ(m_arrMessages[1], "Cannot open " + Path("missing.xml") + ".\nNo such file or directory");
    // IDNO has already given up the changes, yet the typed text must survive, because no other
    // document came to replace it.
    EXPECT_EQ(Text(), "x<a/>");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), Path("a.xml"));
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "a.xml - Quillet");
}

TEST_F(FileCommandsTest, OpenThatFailsWhileReadingKeepsTheCurrentDocument)
{
    WriteFile(Path("a.xml"), "<a/>");
    Start({Path("a.xml")});
    Type("x");
    m_arrAnswers = {IDNO, IDOK}; // don't save; then the failure message
    // On Linux this file opens without error, but reading it from offset 0 fails, as nothing is
    // mapped at that address. The failure therefore comes after the open, during the read.
    EXPECT_EQ(m_pApp->OpenDocumentFile("/proc/self/mem"), nullptr);
    ASSERT_EQ(m_arrMessages.size(), 2u);
    EXPECT_NE(m_arrMessages[1].find("Input/output error"), std::string::npos);
    EXPECT_EQ(Text(), "x<a/>");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), Path("a.xml"));
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "a.xml - Quillet");
}

} // namespace

namespace {

// The recovery files as they stand when a save starts writing in place.
std::vector<std::string> s_arrRecoveryAtWrite;

void NoteRecoveryFiles(CSaveFile::Step nStep)
{
    // Other steps are passed over, so the copy stays the one taken when the target was opened.
    if (nStep != CSaveFile::STEP_OPENED)
        return;
    // Each save replaces the copy of the one before, so a test must look at it before it saves
    // again.
    s_arrRecoveryAtWrite.clear();
    for (const auto& entry : std::filesystem::directory_iterator(CRecoveryFile::Directory())) {
        std::ifstream in(entry.path(), std::ios::binary);
        s_arrRecoveryAtWrite.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

class InPlaceSaveTest : public AppTest {
protected:
    void TearDown() override
    {
        // The hook is set through a static function and would otherwise still be called in later
        // tests.
        CSaveFile::SetStepHook(nullptr);
        // Removing files from a folder needs write permission on it, so the temporary directory
        // could not be cleaned up at mode 0555. TearDown also runs after a skip or a failed
        // assertion.
        chmod(Path("shared").c_str(), 0755);
    }
};

// A shared folder that only lets its files be changed: the file is written
// where it stands, as the same file, once its text is safe elsewhere.
TEST_F(InPlaceSaveTest, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace)
{
    const std::string strFolder = Path("shared");
    ASSERT_EQ(mkdir(strFolder.c_str(), 0755), 0);
    const std::string strFile = strFolder + "/config.xml";
    // The 64 letters alone are longer than the 8 characters of "<short/>" saved at the end, so a
    // file that was not cut to length would show it.
    const std::string strOld = "<config>\n  <old value=\"" + std::string(64, 'o') + "\"/>\n</config>\n";
    WriteFile(strFile, strOld);
    // A second name for the same inode. If the save put a new file in place of the old one, this
    // name would keep the old text.
    ASSERT_EQ(link(strFile.c_str(), (strFolder + "/other-name.xml").c_str()), 0);
    // A newly created file would belong to this process, so the owner also tells whether the file
    // was replaced. Giving a file away needs privilege, so it is done before permissions are
    // applied.
    ASSERT_EQ(chown(strFile.c_str(), 65534, 65534), 0) << "another user's file";
    ASSERT_EQ(chmod(strFile.c_str(), 0666), 0);
    // Without write permission on the folder no entry can be created, renamed or removed, while a
    // file in it can still be written if its own mode allows.
    ASSERT_EQ(chmod(strFolder.c_str(), 0555), 0);
    struct stat before;
    ASSERT_EQ(stat(strFile.c_str(), &before), 0);

    const CFilePermissionsApply permissions;
    const std::string strProbe = strFolder + "/probe";
    // Tries out whether the folder really refuses new files. If it does not, the save could take
    // another way and the test would prove nothing, so it is skipped.
    const int fdProbe = open(strProbe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fdProbe >= 0) {
        close(fdProbe);
        unlink(strProbe.c_str());
        GTEST_SKIP() << "this process may create files in a folder without write permission (its capabilities "
                        "to override file permissions could not be dropped), so the folder refuses nothing";
    }

    Start({strFile});
    Activate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "<!--typed in place-->");
    CSaveFile::SetStepHook(NoteRecoveryFiles);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    // The streamed m_arrMessages[0] is evaluated only if the expectation fails, and then there is
    // at least one message.
    EXPECT_TRUE(m_arrMessages.empty()) << m_arrMessages[0];
    EXPECT_EQ(m_nFileDialogs, 0);
    EXPECT_FALSE(Doc()->IsModified());
    const std::string strNew = strOld + "<!--typed in place-->";
    EXPECT_EQ(ReadFile(strFile), strNew);
    EXPECT_EQ(ReadFile(strFolder + "/other-name.xml"), strNew) << "a hard link sees the new text";
    struct stat after;
    ASSERT_EQ(stat(strFile.c_str(), &after), 0);
    // Writing a new file and renaming it over the old one would give another inode, this process's
    // user ID and a link count of 1.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 65534u);
    // The mask takes off the file type bits, which st_mode holds as well.
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(after.st_nlink, 2u);
    // Before the first byte was written, the recovery file held the text.
    bool bSafe = false;
    for (const std::string& strRecord : s_arrRecoveryAtWrite)
        bSafe = bSafe || strRecord.find("<!--typed in place-->") != std::string::npos;
    EXPECT_TRUE(bSafe) << s_arrRecoveryAtWrite.size() << " recovery files";

    // A shorter text leaves no tail of the longer one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // The first character typed replaces the whole selection, so the text becomes just "<short/>".
    QTest::keyClicks(QApplication::focusWidget(), "<short/>");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(strFile), "<short/>");
    // The two entries are config.xml and its hard link, so the saves left no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(strFolder), {}), 2);
}

} // namespace
