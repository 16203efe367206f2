#include "AppFixture.h"

#include "framework/CView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <sys/stat.h>

#include <random>

namespace {

// What the folder of the test holds: names, sizes and times of change.
std::string FolderState(const std::string& strDir)
{
    std::string strState;
    for (const QFileInfo& info : QDir(QString::fromStdString(strDir)).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
        strState += info.fileName().toStdString() + " " + std::to_string(info.size()) + " " +
                    std::to_string(info.lastModified().toMSecsSinceEpoch()) + "\n";
    return strState;
}

class BadInputTest : public AppTest {
protected:
    void SetUp() override
    {
        WriteFile(Path("previous.xml"), "<previous/>");
        Start({Path("previous.xml")});
        Activate();
    }

    // The document takes a typed character and gives it back on undo.
    void ExpectUsable()
    {
        QWidget* pText = QApplication::focusWidget();
        ASSERT_EQ(pText, Pane(1)->GetWidget());
        const CTextBuffer& buffer = Doc()->TextBuffer();
        const std::string strFirst(buffer.LineChars(0), std::min(buffer.LineLength(0), 16));
        QTest::keyClick(pText, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(pText, Qt::Key_X);
        ASSERT_GT(buffer.LineLength(0), 0);
        EXPECT_EQ(buffer.LineChars(0)[0], 'x');
        EXPECT_TRUE(Doc()->IsModified());
        QTest::keyClick(pText, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(std::string(buffer.LineChars(0), std::min(buffer.LineLength(0), 16)), strFirst);
        // Undo back to the loaded text leaves the document modified; the
        // next case opens without a save prompt.
        Doc()->SetModifiedFlag(false);
    }

    // The status bar starts with pszReport, or, when it is null, the text
    // parsed into a tree whose root is "a".
    void ExpectReportOrTree(const char* pszReport)
    {
        const std::string strReport = Frame()->GetMessageText();
        if (pszReport)
            EXPECT_EQ(strReport.rfind(pszReport, 0), 0u) << strReport;
        else
            EXPECT_EQ(Doc()->ElementTree().GetItemText(Doc()->ElementTree().GetRootItem()), "a");
    }

    // Opens strPath and lets the view show what the parse reported.
    bool Open(const std::string& strPath)
    {
        m_arrMessages.clear();
        const bool bOpened = m_pApp->OpenDocumentFile(strPath) != nullptr;
        QCoreApplication::processEvents();
        return bOpened;
    }

    // Writes strBytes to a new file of the test's folder and opens it with
    // no message; gives the folder's state before the open.
    std::string OpenWritten(const std::string& strPath, const std::string& strBytes)
    {
        WriteFile(strPath, strBytes);
        std::string strBefore = FolderState(m_dir.path().toStdString());
        EXPECT_TRUE(Open(strPath));
        EXPECT_TRUE(m_arrMessages.empty());
        return strBefore;
    }

    // The open reported or parsed as pszReport says, the document is
    // usable, and nothing was written.
    void ExpectOpenedCleanly(const char* pszReport, const std::string& strFolderBefore)
    {
        ExpectReportOrTree(pszReport);
        ExpectUsable();
        EXPECT_EQ(FolderState(m_dir.path().toStdString()), strFolderBefore);
    }
};

TEST_F(BadInputTest, TextThatIsNotXmlOpensWithAReport)
{
    std::mt19937 rng(15);
    std::string strRandom(65536, '\0');
    for (char& ch : strRandom)
        ch = static_cast<char>(rng());
    const std::u16string strUtf16 = u"<a>\u00e9t\u00e9</a>";
    const std::string strUtf16Bytes(reinterpret_cast<const char*>(strUtf16.data()), strUtf16.size() * 2);
    const std::u16string strDeclared = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>";
    const std::string strDeclaredBytes(reinterpret_cast<const char*>(strDeclared.data()), strDeclared.size() * 2);
    struct Case {
        const char* pszName;
        std::string strBytes;
        const char* pszReport; // the status bar's text starts with it; null: well-formed
    } const cases[] = {
        {"empty", "", "Fatal XML error: Document is empty"},
        {"random", strRandom, "Fatal XML error: "},
        {"nul", std::string(4096, '\0'), "Fatal XML error: "},
        // UTF-16 is decoded: the text is its UTF-8.
        {"utf16-bom", "\xff\xfe" + strUtf16Bytes, nullptr},
        {"utf16-declared", strDeclaredBytes, nullptr},
        {"utf16-bare", strUtf16Bytes, "Fatal XML error: "},
    };
    const auto textOf = [&](const std::string& strBytes) -> std::string {
        if (strBytes == strDeclaredBytes)
            return "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>";
        if (strBytes == "\xff\xfe" + strUtf16Bytes)
            return "<a>\xC3\xA9t\xC3\xA9</a>";
        return strBytes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strPath = Path(c.pszName);
        const std::string strBefore = OpenWritten(strPath, c.strBytes);
        EXPECT_EQ(Doc()->GetPathName(), strPath);
        if (c.strBytes != strRandom) { // its lone LFs may become CR LF
            EXPECT_EQ(Text(), textOf(c.strBytes));
        }
        ExpectOpenedCleanly(c.pszReport, strBefore);
    }
}

TEST_F(BadInputTest, HugeShapesOpenWithTheParsersLimitReported)
{
    std::string strDeep;
    strDeep.reserve(7000000);
    for (int i = 0; i < 1000000; ++i)
        strDeep += "<a>";
    for (int i = 0; i < 1000000; ++i)
        strDeep += "</a>";
    struct Case {
        const char* pszName;
        std::string strBytes;
        const char* pszReport; // null: well-formed
    } const cases[] = {
        {"nested", std::move(strDeep), "Fatal XML error: Excessive depth in document: 256"},
        {"attribute", "<a v=\"" + std::string(50 << 20, 'v') + "\"/>", "Fatal XML error: "},
        {"line", "<a>" + std::string(100 << 20, 't') + "</a>", nullptr}, // well-formed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strPath = Path(c.pszName);
        const std::string strBefore = OpenWritten(strPath, c.strBytes);
        EXPECT_EQ(Doc()->TextBuffer().LineCount(), 1);
        EXPECT_EQ(static_cast<size_t>(Doc()->TextBuffer().LineLength(0)), c.strBytes.size());
        ExpectOpenedCleanly(c.pszReport, strBefore);
        QFile::remove(QString::fromStdString(strPath));
    }
}

// What cannot be read leaves the document as it was, with the reason.
TEST_F(BadInputTest, WhatCannotBeReadKeepsTheDocumentAndSaysWhy)
{
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    WriteFile(Path("locked.xml"), "<secret/>");
    ASSERT_EQ(chmod(Path("locked.xml").c_str(), 0), 0);
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    const CFilePermissionsApply permissions;
    struct Case {
        std::string strPath;
        const char* pszReason;
    } const cases[] = {
        {Path("folder"), "Is a directory"},
        {Path("fifo"), "It is not a regular file."},
        {"/dev/zero", "It is not a regular file."},
        {Path("locked.xml"), "Permission denied"},
    };
    const std::string strBefore = FolderState(m_dir.path().toStdString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strPath);
        EXPECT_FALSE(Open(c.strPath));
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0], "Cannot open " + c.strPath + ".\n" + c.pszReason);
        EXPECT_EQ(Doc()->GetPathName(), Path("previous.xml"));
        EXPECT_EQ(Text(), "<previous/>");
        EXPECT_FALSE(Doc()->IsModified());
        ExpectUsable();
    }
    EXPECT_EQ(FolderState(m_dir.path().toStdString()), strBefore);
}

} // namespace
