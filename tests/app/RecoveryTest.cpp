#include "AppFixture.h"

#include "framework/CArchive.h"
#include "recovery/CRecoveryFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Edits of a crashed run are left in the state folder; the next run offers them.
class RecoveryTest : public AppTest {
protected:
    ~RecoveryTest() override { QDir(Folder()).removeRecursively(); }

    static QString Folder() { return QString::fromStdString(CRecoveryFile::Directory()); }
    static QStringList RecoveryFiles() { return QDir(Folder()).entryList(QDir::Files); }

    void TypeAt(int nLine, int nChar, const char* pszText)
    {
        int nEndLine = 0;
        int nEndChar = 0;
        ASSERT_TRUE(Doc()->TextBuffer().InsertString(nullptr, nLine, nChar, pszText, nEndLine, nEndChar, EA_TYPING));
    }

    // Ends the run as a crash would: the recovery file stays, and nobody
    // holds it any more. (A clean end deletes the file the run holds, so
    // its bytes go on under the name a dead process left.)
    void Crash()
    {
        Doc()->Recovery().Flush();
        const QString strOwn = QString::fromStdString(Doc()->Recovery().FilePath());
        ASSERT_FALSE(strOwn.isEmpty());
        QString strLeft = strOwn;
        strLeft.replace(QRegularExpression(QStringLiteral("-[0-9]+\\.qrecover$")), QStringLiteral("-1.qrecover"));
        ASSERT_TRUE(QFile::copy(strOwn, strLeft));
        m_pApp.reset();
        ASSERT_FALSE(QFile::exists(strOwn));
        ASSERT_TRUE(QFile::exists(strLeft));
        m_arrMessages.clear();
    }

    void Align()
    {
        const CPromptHookScope hooks({nullptr, nullptr,
                                      [](QDialog& dlg) {
                                          dlg.show();
                                          QTest::mouseClick(dlg.findChild<QPushButton*>(
                                                                QString::number(IDC_ALIGN_START)),
                                                            Qt::LeftButton);
                                          QApplication::processEvents();
                                          return dlg.result();
                                      },
                                      nullptr});
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_ALIGN));
    }

    // Opens a file and types more than its journal may hold, so that a
    // snapshot of the whole text replaces the journal.
    void OpenAndOutgrowTheJournal(const std::string& strPath, const char* pszText)
    {
        WriteFile(strPath, pszText);
        Start({strPath});
        const std::string strBig((size_t(1) << 20) + 10, 'z');
        TypeAt(1, 0, strBig.c_str());
        Doc()->Recovery().Flush();
    }

    // Crashes, starts again on strPath and accepts the recovery, which must
    // give back strTyped.
    void ExpectRecoveredAfterACrash(const std::string& strPath, const std::string& strTyped)
    {
        Crash();
        m_arrAnswers = {IDYES};
        Start({strPath});
        EXPECT_TRUE(AskedToRecover(0, strPath));
        EXPECT_EQ(Text(), strTyped);
    }

    bool AskedToRecover(size_t nMessage, const std::string& strName) const
    {
        const std::string strStart = "Recover unsaved changes to " + strName + " (last changed at ";
        return nMessage < m_arrMessages.size() && m_arrMessages[nMessage].rfind(strStart, 0) == 0 &&
               m_arrMessages[nMessage].back() == '?';
    }
};

TEST_F(RecoveryTest, OpeningAFileWithLeftoverEditsRecoversThemAndSaveWritesThem)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a>\n<b/>\n</a>\n");
    Start({strPath});
    TypeAt(1, 2, " x=\"1\"");
    TypeAt(2, 0, "<c>\r\n</c>\r\n");
    const std::string strTyped = Text();
    Crash();

    m_arrAnswers = {IDYES};
    Start({strPath});
    ASSERT_TRUE(AskedToRecover(0, strPath));
    EXPECT_EQ(Text(), strTyped);
    EXPECT_EQ(strTyped, "<a>\n<b x=\"1\"/>\n<c>\n</c>\n</a>\n");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), strPath);
    EXPECT_EQ(Doc()->TextBuffer().LineEndStyle(), LINEEND_LF);
    // The recovered edits are kept under this run's own name until saved.
    ASSERT_EQ(RecoveryFiles().size(), 1);
    EXPECT_FALSE(RecoveryFiles()[0].endsWith(QLatin1String("-1.qrecover")));

    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(ReadFile(strPath), strTyped);
    EXPECT_TRUE(RecoveryFiles().isEmpty());

    // Edits after the save are journalled against the saved file.
    TypeAt(0, 0, "<!-- after the save -->");
    ExpectRecoveredAfterACrash(strPath, Text());
}

TEST_F(RecoveryTest, AnsweringNoDeletesTheLeftoverAndOpensTheFileAsItIs)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a/>");
    Start({strPath});
    TypeAt(0, 0, "lost ");
    Crash();

    m_arrAnswers = {IDNO};
    Start({strPath});
    EXPECT_TRUE(AskedToRecover(0, strPath));
    EXPECT_EQ(Text(), "<a/>");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(RecoveryFiles().isEmpty());
}

TEST_F(RecoveryTest, StartUpWithoutAFileOffersLeftoversOfFilesAndOfUntitledTexts)
{
    const std::string strPath = Path("named.xml");
    WriteFile(strPath, "<named/>\r\n");
    Start({strPath});
    TypeAt(1, 0, "<more/>");
    Crash();
    Start(); // a prompt left unanswered keeps the leftover
    TypeAt(0, 0, "untitled\r\ntext");
    Crash();

    // Newest first: the untitled text is declined, the file's edits taken.
    m_arrAnswers = {IDNO, IDYES};
    Start();
    ASSERT_EQ(m_arrMessages.size(), 2u);
    EXPECT_TRUE(AskedToRecover(0, "Untitled"));
    EXPECT_TRUE(AskedToRecover(1, strPath));
    EXPECT_EQ(Doc()->GetPathName(), strPath);
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "named.xml - Quillet");
    EXPECT_EQ(Text(), "<named/>\r\n<more/>");
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(RecoveryTest, AnUntitledTextIsRecoveredAsAModifiedUntitledDocument)
{
    Start();
    TypeAt(0, 0, "first\r\nsecond");
    CPoint pt;
    Doc()->TextBuffer().UndoGroup(pt);
    TypeAt(0, 0, "kept\r\n");
    Crash();

    m_arrAnswers = {IDYES};
    Start();
    EXPECT_TRUE(AskedToRecover(0, "Untitled"));
    EXPECT_EQ(Text(), "kept\r\n");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Doc()->GetPathName().empty());
}

// Only the content counts: a file touched since, or written again with the
// same bytes, takes its edits, opened from the command line or at start-up.
TEST_F(RecoveryTest, AFileWhoseContentIsUnchangedTakesItsEditsWhateverItsTime)
{
    for (const bool bNamed : {true, false}) {
        SCOPED_TRACE(bNamed ? "named on the command line" : "offered at start-up");
        const std::string strPath = Path("doc.xml");
        WriteFile(strPath, "<a>\n</a>");
        Start({strPath});
        TypeAt(1, 0, "<b/>");
        const std::string strTyped = Text();
        Crash();
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 5}};
        ASSERT_EQ(utimensat(AT_FDCWD, strPath.c_str(), times, 0), 0);

        m_arrAnswers = {IDYES};
        Start(bNamed ? std::vector<std::string>{strPath} : std::vector<std::string>{});
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_TRUE(AskedToRecover(0, strPath));
        EXPECT_EQ(Doc()->GetPathName(), strPath);
        EXPECT_EQ(Text(), strTyped);
        EXPECT_TRUE(Doc()->IsModified());
        m_pApp.reset();
        m_arrMessages.clear();
    }
}

// A save killed once its new file had taken the name, before the recovery
// file went, lost nothing: the next start says nothing and drops the file.
// Killed before, the file is the old one and the edits are offered.
TEST_F(RecoveryTest, ASaveKilledAfterItsFileWasInPlaceLeavesNothingToRecover)
{
    const struct {
        bool bInPlace;
        bool bNamed; // on the command line, or offered at start-up
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        const bool bInPlace = c.bInPlace;
        SCOPED_TRACE(testing::Message() << "in place " << c.bInPlace << ", named " << c.bNamed);
        const std::string strPath = Path("doc.xml");
        WriteFile(strPath, "<a>\n</a>");
        Start({strPath});
        TypeAt(1, 0, "<b/>");
        const std::string strTyped = Text();
        // The save's writing, up to the moment its file would take the name.
        QFile written(QString::fromStdString(Path("new.xml")));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        CArchive ar(&written, CArchive::store);
        Doc()->Serialize(ar);
        written.close();
        Crash();
        if (bInPlace) {
            ASSERT_EQ(std::rename(Path("new.xml").c_str(), strPath.c_str()), 0);
        }

        m_arrAnswers = {IDYES};
        Start(c.bNamed ? std::vector<std::string>{strPath} : std::vector<std::string>{});
        EXPECT_EQ(Text(), c.bNamed ? strTyped : "");
        if (bInPlace) {
            EXPECT_TRUE(m_arrMessages.empty());
            EXPECT_FALSE(Doc()->IsModified());
        } else {
            EXPECT_TRUE(AskedToRecover(0, strPath));
            EXPECT_TRUE(Doc()->IsModified());
        }
        m_pApp.reset();
        m_arrMessages.clear();
        EXPECT_TRUE(RecoveryFiles().isEmpty());
    }
}

// What stands at the file's path now is read to tell whether it still
// holds the recorded bytes, but never past them: a device that never ends
// is a changed file, not a start that hangs.
TEST_F(RecoveryTest, AFileReplacedByAnEndlessDeviceIsAChangedFile)
{
    const std::string strPath = Path("empty.xml");
    WriteFile(strPath, "");
    Start({strPath});
    TypeAt(0, 0, "<a/>");
    Crash();
    ASSERT_EQ(std::remove(strPath.c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", strPath.c_str()), 0);

    m_arrAnswers = {IDNO}; // Discard them? No
    Start();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0].rfind(strPath + " has changed on disk since its unsaved changes were recorded", 0), 0u);
    EXPECT_EQ(RecoveryFiles().size(), 1);
}

// Edits that no longer fit their file are never thrown away unasked: they
// are kept aside, the user is told where, and they are asked about again
// whenever the file is opened (not at every start).
TEST_F(RecoveryTest, AJournalWhoseFileChangedIsKeptAsideUntilTheUserDiscardsIt)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a>\n</a>");
    Start({strPath});
    TypeAt(1, 0, "<b/>");
    Crash();
    WriteFile(strPath, "<changed>\n</changed>");

    const std::string strChanged =
        strPath + " has changed on disk since its unsaved changes were recorded: they cannot be applied to it.\n\n";
    m_arrAnswers = {IDNO}; // Discard them? No
    Start({strPath});
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0].rfind(strChanged + "They are kept in ", 0), 0u) << m_arrMessages[0];
    ASSERT_EQ(RecoveryFiles().size(), 1);
    const QString strKept = Folder() + "/" + RecoveryFiles()[0];
    EXPECT_NE(m_arrMessages[0].find(strKept.toStdString() + " (last changed at "), std::string::npos);
    EXPECT_EQ(Text(), "<changed>\n</changed>");
    EXPECT_FALSE(Doc()->IsModified());

    m_arrMessages.clear();
    Start();
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(RecoveryFiles().size(), 1);

    m_arrAnswers = {IDYES}; // Discard them? Yes
    m_pApp->OpenDocumentFile(strPath);
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0].rfind(strChanged, 0), 0u);
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    EXPECT_EQ(Text(), "<changed>\n</changed>");
}

// A journal that outgrew the text was replaced by a snapshot of it, which
// needs no original: when the file changed since, the file opens as it is
// now and the recorded text comes back as a new untitled document, whether
// the file was named on the command line, offered at start-up or opened
// later.
TEST_F(RecoveryTest, ASnapshotWhoseFileChangedIsRecoveredAsAnUntitledText)
{
    enum { kNamed, kAtStartUp, kOpenedLater };
    for (const int nWay : {kNamed, kAtStartUp, kOpenedLater}) {
        SCOPED_TRACE(nWay);
        const std::string strPath = Path("doc.xml");
        OpenAndOutgrowTheJournal(strPath, "<a>\r\n</a>");
        const qint64 nSnapshotSize = QFileInfo(QString::fromStdString(Doc()->Recovery().FilePath())).size();
        EXPECT_GT(nSnapshotSize, qint64(1) << 20);
        TypeAt(0, 3, "\r\n<after/>");
        const std::string strTyped = Text();
        Crash();
        WriteFile(strPath, "<changed/>");

        if (nWay == kOpenedLater) {
            Start(); // the question left unanswered keeps the text
            ASSERT_EQ(m_arrMessages.size(), 1u);
            m_arrMessages.clear();
            m_arrAnswers = {IDYES};
            m_pApp->OpenDocumentFile(strPath);
            EXPECT_EQ(Text(), "<changed/>");
            QTRY_VERIFY_WITH_TIMEOUT(Doc()->GetPathName().empty(), 10000);
        } else {
            m_arrAnswers = {IDYES};
            Start(nWay == kNamed ? std::vector<std::string>{strPath} : std::vector<std::string>{});
        }
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0].rfind(strPath + " has changed on disk since its unsaved changes were recorded: "
                                                   "they cannot be applied to it.\n\nRecover its unsaved text",
                                         0),
                  0u)
            << m_arrMessages[0];
        EXPECT_TRUE(Doc()->GetPathName().empty());
        EXPECT_EQ(Text(), strTyped);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(ReadFile(strPath), "<changed/>");
        ASSERT_EQ(RecoveryFiles().size(), 1);
        EXPECT_TRUE(RecoveryFiles()[0].startsWith(QLatin1String("untitled-")));
        m_pApp.reset();
        m_arrMessages.clear();
        QDir(Folder()).removeRecursively();
    }
}

// Until the new file is in place, the edits typed before a save are safe
// in the recovery file: written when the save begins, not a tick later.
TEST_F(RecoveryTest, EditsTypedBeforeASaveAreInTheRecoveryFileWhenItBegins)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a/>");
    Start({strPath});
    TypeAt(0, 0, "typed ");
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    m_arrAnswers = {IDOK};
    EXPECT_FALSE(Doc()->OnSaveDocument(Path("gone/doc.xml"))); // fails once begun
    ASSERT_EQ(m_arrMessages.size(), 1u);
    ASSERT_EQ(RecoveryFiles().size(), 1);
    const std::string strTyped = Text();
    ExpectRecoveredAfterACrash(strPath, strTyped);
}

// A journal can only be applied to its original. When that cannot be read
// (deleted, or on a drive not mounted yet) the user may give the edits up;
// kept, they are not asked about again until the original can be read.
TEST_F(RecoveryTest, EditsWhoseOriginalCannotBeReadWaitForItUnlessGivenUp)
{
    const std::string strPath = Path("doc.xml");
    const std::string strAway = Path("away.xml");
    WriteFile(strPath, "<a>\n</a>");
    Start({strPath});
    TypeAt(1, 0, "<b/>");
    const std::string strTyped = Text();
    Crash();
    ASSERT_EQ(std::rename(strPath.c_str(), strAway.c_str()), 0);

    const std::string strUnreadable = strPath + " cannot be read: No such file or directory.\n\n";
    m_arrAnswers = {IDNO}; // Discard them? No
    Start();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0].rfind(strUnreadable + "Its unsaved changes (last changed at ", 0), 0u);
    EXPECT_NE(m_arrMessages[0].find("Discard them?"), std::string::npos);
    EXPECT_TRUE(Text().empty());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(RecoveryFiles().size(), 1);

    m_arrMessages.clear();
    Start();
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(RecoveryFiles().size(), 1);

    // The file is back as it was: its edits are offered again.
    ASSERT_EQ(std::rename(strAway.c_str(), strPath.c_str()), 0);
    m_arrAnswers = {IDYES};
    Start();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_TRUE(AskedToRecover(0, strPath));
    EXPECT_EQ(Doc()->GetPathName(), strPath);
    EXPECT_EQ(Text(), strTyped);
    EXPECT_TRUE(Doc()->IsModified());

    Crash();
    ASSERT_EQ(std::remove(strPath.c_str()), 0);
    m_arrAnswers = {IDYES}; // Discard them? Yes
    Start();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0].rfind(strUnreadable, 0), 0u);
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    m_arrMessages.clear();
    Start();
    EXPECT_TRUE(m_arrMessages.empty());
}

// A snapshot needs no original: when the original cannot be read, the text
// is offered as a new untitled document, which Save will ask a name for.
TEST_F(RecoveryTest, ASnapshotWhoseOriginalCannotBeReadIsRecoveredAsAnUntitledText)
{
    const std::string strPath = Path("doc.xml");
    OpenAndOutgrowTheJournal(strPath, "<a>\n</a>");
    TypeAt(0, 3, "\n<after/>");
    const std::string strTyped = Text();
    Crash();
    ASSERT_EQ(std::remove(strPath.c_str()), 0);

    m_arrAnswers = {IDYES};
    Start();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0].rfind(strPath + " cannot be read: No such file or directory.\n\n"
                                                "Recover its unsaved text (last changed at ",
                                     0),
              0u);
    EXPECT_EQ(Text(), strTyped);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Doc()->GetPathName().empty());
    EXPECT_EQ(Doc()->TextBuffer().LineEndStyle(), LINEEND_LF);
    // Its edits go on being kept, now as those of an untitled text.
    ASSERT_EQ(RecoveryFiles().size(), 1);
    EXPECT_TRUE(RecoveryFiles()[0].startsWith(QLatin1String("untitled-")));
}

// A file cut short by a power cut, or with a damaged record, gives back
// the edits recorded before the damage, and the user is told.
TEST_F(RecoveryTest, ADamagedRecoveryFileIsRecoveredUpToTheDamageAndTheUserIsTold)
{
    for (const bool bCut : {true, false}) {
        SCOPED_TRACE(bCut ? "cut short" : "a byte of the last record changed");
        const std::string strPath = Path("doc.xml");
        WriteFile(strPath, "<a/>\n");
        Start({strPath});
        TypeAt(1, 0, "<b/>");
        Doc()->Recovery().Flush();
        const std::string strSound = Text();
        const qint64 nSound = QFileInfo(QString::fromStdString(Doc()->Recovery().FilePath())).size();
        TypeAt(1, 4, "<c/>");
        Crash();
        ASSERT_EQ(RecoveryFiles().size(), 1);
        QFile leftover(Folder() + "/" + RecoveryFiles()[0]);
        ASSERT_TRUE(leftover.open(QIODevice::ReadWrite));
        QByteArray bytes = leftover.readAll();
        ASSERT_GT(bytes.size(), nSound + 12);
        if (bCut)
            bytes.chop(3);
        else
            bytes[int(nSound) + 10] = char(bytes[int(nSound) + 10] ^ 0x20);
        ASSERT_TRUE(leftover.resize(0));
        ASSERT_TRUE(leftover.seek(0));
        ASSERT_EQ(leftover.write(bytes), bytes.size());
        leftover.close();

        m_arrAnswers = {IDYES, IDOK};
        Start({strPath});
        ASSERT_EQ(m_arrMessages.size(), 2u);
        EXPECT_TRUE(AskedToRecover(0, strPath));
        EXPECT_EQ(m_arrMessages[1].rfind("The record of unsaved changes to " + strPath + " is damaged from byte " +
                                             std::to_string(nSound) + " of " + std::to_string(bytes.size()) + " on.",
                                         0),
                  0u);
        EXPECT_EQ(Text(), strSound);
        EXPECT_TRUE(Doc()->IsModified());
        m_pApp.reset();
        m_arrMessages.clear();
        EXPECT_TRUE(RecoveryFiles().isEmpty());
    }
}

TEST_F(RecoveryTest, AlignDocumentIsRecovered)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a>\r\n<b>\r\n<c/>\r\n</b>\r\n</a>");
    Start({strPath});
    Align();
    const std::string strAligned = Text();
    ASSERT_EQ(strAligned, "<a>\r\n\t<b>\r\n\t\t<c/>\r\n\t</b>\r\n</a>");
    Crash();

    m_arrAnswers = {IDYES};
    Start({strPath});
    EXPECT_EQ(Text(), strAligned);
}

// The event loop goes on while a snapshot is synced to disk; the edits made
// meanwhile follow it in the file.
TEST_F(RecoveryTest, EditsMadeWhileASnapshotIsWrittenFollowIt)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a>\n</a>");
    Start({strPath});
    const std::string strBig((size_t(1) << 20) + 10, 'z');
    TypeAt(1, 0, strBig.c_str());
    const auto fnSnapshotSize = [] {
        const QStringList arrFiles = RecoveryFiles();
        return arrFiles.size() == 1 ? QFileInfo(Folder() + "/" + arrFiles[0]).size() : qint64(0);
    };
    QTRY_VERIFY_WITH_TIMEOUT(fnSnapshotSize() > qint64(strBig.size()), 10000);
    TypeAt(0, 0, "<!-- meanwhile -->\r\n");
    TypeAt(2, 0, "<b/>");
    const std::string strTyped = Text();
    Crash();

    m_arrAnswers = {IDYES};
    Start({strPath});
    EXPECT_TRUE(AskedToRecover(0, strPath));
    EXPECT_EQ(Text(), strTyped);
}

// A big snapshot is written over several turns of the event loop; an edit
// in between starts it again, so that it never mixes two texts.
TEST_F(RecoveryTest, AnEditWhileASnapshotIsWrittenInSlicesStartsItAgain)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a>\n</a>");
    Start({strPath});
    const std::string strBig(size_t(20) << 20, 'z');
    TypeAt(1, 0, strBig.c_str());
    const auto fnSize = [](const char* pszEnd) {
        for (const QString& strName : RecoveryFiles()) {
            if (strName.endsWith(QLatin1String(pszEnd)))
                return QFileInfo(Folder() + "/" + strName).size();
        }
        return qint64(-1);
    };
    QElapsedTimer waited;
    waited.start();
    while (fnSize(".qrecover-new") < qint64(1) << 20 && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_GE(fnSize(".qrecover-new"), qint64(1) << 20);
    TypeAt(0, 0, "<!-- changed under it -->");
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(fnSize(".qrecover-new"), -1);
    EXPECT_LT(fnSize(".qrecover"), qint64(strBig.size()));

    QTRY_VERIFY_WITH_TIMEOUT(fnSize(".qrecover") > qint64(strBig.size()) && fnSize(".qrecover-new") == -1, 20000);
    ExpectRecoveredAfterACrash(strPath, Text());
}

// Written by the event loop within about a second of the last edit; gone
// once saved, once given up at the save prompt, and at a clean exit.
TEST_F(RecoveryTest, TheFileIsWrittenAfterAPauseAndGoesWhenTheEditsAreSavedOrGivenUp)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a/>");
    Start({strPath});
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    TypeAt(0, 0, "1");
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 10000);

    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_TRUE(RecoveryFiles().isEmpty());

    TypeAt(0, 0, "2");
    Doc()->Recovery().Flush();
    EXPECT_EQ(RecoveryFiles().size(), 1);
    m_arrAnswers = {IDNO}; // Save changes? No
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_NEW));
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    EXPECT_EQ(ReadFile(strPath), "1<a/>");

    TypeAt(0, 0, "3");
    Doc()->Recovery().Flush();
    EXPECT_EQ(RecoveryFiles().size(), 1);
    m_pApp.reset();
    EXPECT_TRUE(RecoveryFiles().isEmpty());
}

// Each running copy writes its own file and holds it; neither takes the
// other's for a leftover.
TEST_F(RecoveryTest, TwoCopiesEditingOneFileNeverShareARecoveryFile)
{
    const std::string strPath = Path("doc.xml");
    WriteFile(strPath, "<a/>");
    CTextBuffer first;
    CTextBuffer second;
    CDocRecovery firstRecovery(first);
    CDocRecovery secondRecovery(second);
    for (const auto& copy : {std::make_pair(&first, &firstRecovery), std::make_pair(&second, &secondRecovery)}) {
        ASSERT_TRUE(copy.first->LoadText(strPath.c_str(), LINEEND_DETECT));
        copy.second->Restart(strPath, copy.first->LoadedFile(), copy.first->LoadedHash());
        int nEndLine = 0;
        int nEndChar = 0;
        copy.first->InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar, EA_TYPING);
        copy.second->Flush();
    }
    EXPECT_NE(firstRecovery.FilePath(), secondRecovery.FilePath());
    EXPECT_EQ(RecoveryFiles().size(), 2);
    EXPECT_TRUE(CRecoveryFile::FindLeftovers(CRecoveryFile::KeyOf(strPath), [](std::string_view) { return false; }).empty());
    for (const QString& strName : RecoveryFiles())
        EXPECT_EQ(strName.toStdString().find("doc.xml"), std::string::npos);
}

} // namespace
