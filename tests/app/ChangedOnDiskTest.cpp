#include "AppFixture.h"

#include "framework/CView.h"
#include "textview/CTextView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const std::string OLD_TEXT = "<a>\n  <b/>\n</a>\n";

struct QUESTION {
    std::string strText;
    UINT nType;
};

// Another program's hand on the test's files, and a window elsewhere to
// switch to and back, as a user does.
class ChangedOnDiskTest : public AppTest {
protected:
    // Every question kept with its buttons; an unplanned one answered No.
    int Answer(const std::string& strText, UINT nType) override
    {
        m_arrQuestions.push_back({strText, nType});
        return m_arrAnswers.empty() ? IDNO : AppTest::Answer(strText, nType);
    }

    void OpenFile()
    {
        WriteFile(Path("a.xml"), OLD_TEXT);
        Start({Path("a.xml")});
        Activate();
    }
    // Writes strBytes the way a program that replaces files does: a new
    // file renamed over the old one.
    void ReplaceOnDisk(const std::string& strBytes)
    {
        WriteFile(Path("other.tmp"), strBytes);
        ASSERT_EQ(rename(Path("other.tmp").c_str(), Path("a.xml").c_str()), 0);
    }
    void AppendOnDisk(const std::string& strBytes) { WriteFile(Path("a.xml"), ReadFile(Path("a.xml")) + strBytes); }
    // Another window becomes active, then Quillet's again.
    void SwitchAwayAndBack()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Activate();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(); // the question, then the reload's own turns
    }
    void PressSave()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    }
    CTextView* TextView() const { return static_cast<CTextView*>(Pane(1)); }

    std::vector<QUESTION> m_arrQuestions;
};

TEST_F(ChangedOnDiskTest, SaveOntoAFileAnotherProgramChangedAsksFirstAndNoKeepsBoth)
{
    struct Case {
        const char* pszHow;
        bool bReplace; // a new file renamed over it, else appended to
    } const cases[] = {
        {"appended", false},
        {"replaced", true},
    };
    OpenFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszHow);
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
        WriteFile(Path("a.xml"), OLD_TEXT);
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
        Type("<!--mine-->");
        if (c.bReplace)
            ReplaceOnDisk("<!--theirs-->\n");
        else
            AppendOnDisk("<!--theirs-->\n");
        const std::string strTheirs = ReadFile(Path("a.xml"));
        m_arrQuestions.clear();
        m_arrAnswers = {IDNO};
        PressSave();
        ASSERT_EQ(m_arrQuestions.size(), 1u);
        EXPECT_EQ(m_arrQuestions[0].strText,
                  Path("a.xml") + " has been changed by another program since it was opened or saved. Save over it?");
        EXPECT_EQ(m_arrQuestions[0].nType & 0x0F, MB_YESNO);
        EXPECT_EQ(ReadFile(Path("a.xml")), strTheirs);
        EXPECT_EQ(Text(), "<!--mine-->" + OLD_TEXT);
        EXPECT_TRUE(Doc()->IsModified());

        m_arrAnswers = {IDYES};
        PressSave();
        EXPECT_EQ(ReadFile(Path("a.xml")), "<!--mine-->" + OLD_TEXT);
        EXPECT_FALSE(Doc()->IsModified());
        // What this save wrote is no change.
        Type("x");
        PressSave();
        EXPECT_EQ(m_arrQuestions.size(), 2u);
        EXPECT_EQ(ReadFile(Path("a.xml")), "x<!--mine-->" + OLD_TEXT);
        Doc()->SetModifiedFlag(false);
    }
    // Save As onto another file is not asked about.
    AppendOnDisk("<!--theirs-->\n");
    m_arrQuestions.clear();
    m_arrFileNames = {Path("b.xml")};
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_TRUE(m_arrQuestions.empty());
    EXPECT_EQ(ReadFile(Path("b.xml")), "x<!--mine-->" + OLD_TEXT);
}

TEST_F(ChangedOnDiskTest, ComingBackToTheWindowAsksOnceAboutEachChangeAndReloadKeepsThePlace)
{
    std::string strLong;
    for (int i = 0; i < 300; ++i)
        strLong += "<line n=\"" + std::to_string(i) + "\"/>\n";
    WriteFile(Path("a.xml"), strLong);
    Start({Path("a.xml")});
    Activate();
    SwitchAwayAndBack();
    EXPECT_TRUE(m_arrQuestions.empty()) << "nothing changed";

    TextView()->ScrollRowsTo(150, true);
    TextView()->PlaceCaret(CPoint(3, 160));
    AppendOnDisk("<!--theirs-->\n");
    m_arrAnswers = {IDYES};
    SwitchAwayAndBack();
    ASSERT_EQ(m_arrQuestions.size(), 1u);
    EXPECT_EQ(m_arrQuestions[0].strText, Path("a.xml") + " has been changed by another program. Reload it?");
    EXPECT_EQ(Text(), strLong + "<!--theirs-->\n");
    EXPECT_EQ(TextView()->CaretPos(), CPoint(3, 160));
    EXPECT_EQ(TextView()->FirstRow(), 150);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->ElementTree().GetItemText(Doc()->ElementTree().GetRootItem()), "line") << "parsed";
    SwitchAwayAndBack();
    EXPECT_EQ(m_arrQuestions.size(), 1u) << "a reloaded file is no change";

    // With unsaved changes: said so, No by default; No keeps the text, and
    // the same change is not asked about again.
    Type("<!--mine-->");
    AppendOnDisk("<!--more-->\n");
    m_arrAnswers = {IDNO};
    SwitchAwayAndBack();
    ASSERT_EQ(m_arrQuestions.size(), 2u);
    EXPECT_EQ(m_arrQuestions[1].strText, Path("a.xml") + " has been changed by another program. Reload it?\n"
                                                         "Your unsaved changes to it would be lost.");
    EXPECT_TRUE(m_arrQuestions[1].nType & MB_DEFBUTTON2);
    EXPECT_EQ(Text().rfind("<!--mine-->", 0), 0u);
    SwitchAwayAndBack();
    EXPECT_EQ(m_arrQuestions.size(), 2u);

    // Deleted: told once; Save writes it again.
    ASSERT_EQ(unlink(Path("a.xml").c_str()), 0);
    SwitchAwayAndBack();
    SwitchAwayAndBack();
    ASSERT_EQ(m_arrQuestions.size(), 3u);
    EXPECT_EQ(m_arrQuestions[2].strText, Path("a.xml") + " has been deleted by another program.");
    PressSave();
    EXPECT_EQ(m_arrQuestions.size(), 3u);
    EXPECT_EQ(ReadFile(Path("a.xml")).rfind("<!--mine-->", 0), 0u);
}

} // namespace
