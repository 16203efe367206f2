/*
 * Runs Align Document on files opened in the real application and checks the text, the caret, the
 * undo history and the modified flag afterwards. A test writes its file, calls Start and then
 * Align with the button to press; the hooks set up there press it in the progress dialog and
 * record the dialog's title. An empty title list therefore shows that no dialog came up.
 */
#include "AppFixture.h"

#include "platform/CSplitterWnd.h"
#include "platform/Profile.h"
#include "xmlui/CQuilletView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

// Align Document as the user runs it: the progress dialog is shown and one
// of its buttons pressed.
class AlignDocumentTest : public AppTest {
protected:
    // Runs before the base destructor, so the application still exists while the entries are
    // removed. The profile outlasts a test, and indent settings left in it would reach later ones.
    ~AlignDocumentTest() override
    {
        RemoveProfileEntry("Indent", "Symbol");
        RemoveProfileEntry("Indent", "Spaces");
    }

    // Runs Align Document; nButton is the button pressed in the dialog.
    void Align(UINT nButton)
    {
        // Messages are recorded in the fixture's list but answered IDOK here, without using up
        // m_arrAnswers.
        const CPromptHookScope hooks({[this](const std::string& strText, UINT) {
                                          m_arrMessages.push_back(strText);
                                          return IDOK;
                                      },
                                      nullptr,
                                      [this, nButton](QDialog& dlg) {
                                          m_arrDialogs.push_back(dlg.windowTitle().toStdString());
                                          dlg.show();
                                          // The button is found by its object name, which is its
                                          // ID written in decimal.
                                          QTest::mouseClick(dlg.findChild<QPushButton*>(QString::number(nButton)),
                                                            Qt::LeftButton);
                                          QApplication::processEvents(); // the dialog closes itself
                                          EXPECT_FALSE(dlg.isVisible());
                                          return dlg.result();
                                      },
                                      nullptr});
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_ALIGN));
    }
    // The cast is unchecked: it relies on column 1 holding the text view, and on Start having run.
    CQuilletView& Xml() const { return *static_cast<CQuilletView*>(Pane(1)); }

    std::vector<std::string> m_arrDialogs;
};

TEST_F(AlignDocumentTest, StartReindentsTheTextTheCaretFollowsAndSaveKeepsTheLineEnds)
{
    WriteProfileInt("Indent", "Symbol", 1);
    WriteProfileInt("Indent", "Spaces", 2);
    WriteFile(Path("a.xml"), "<a>\n<b>\n   <c>x</c>  \n\t\t</b>\n</a>\n");
    Start({Path("a.xml")});
    Xml().PlaceCaret(CPoint(6, 2)); // on the x
    Align(IDC_ALIGN_START);

    EXPECT_EQ(m_arrDialogs, std::vector<std::string>{"Alignment Progress"});
    EXPECT_EQ(Text(), "<a>\n  <b>\n    <c>x</c>\n  </b>\n</a>\n");
    // The x stood at column 6, after three spaces and the three characters of its tag; with four
    // spaces it stands at 7, so the caret is still on it.
    EXPECT_EQ(Xml().CaretPos(), CPoint(7, 2));
    EXPECT_TRUE(Doc()->IsModified());
    // Nothing was typed before, so this shows that aligning adds no undo step although it marks
    // the document modified.
    EXPECT_FALSE(Doc()->m_TextBuffer.HasUndo());
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(ReadFile(Path("a.xml")), "<a>\n  <b>\n    <c>x</c>\n  </b>\n</a>\n");
}

TEST_F(AlignDocumentTest, AParseErrorOpensNoDialogAndIsReportedInTheStatusBar)
{
    WriteFile(Path("bad.xml"), "<a>\n  <b>\n</a>\n");
    Start({Path("bad.xml")});
    QApplication::processEvents();
    Type("  ");
    // Opening the file may already have put the parse error in the status bar; clearing it ensures
    // that the text checked below comes from the command.
    Frame()->SetMessageText("");
    Align(IDC_ALIGN_START);
    QApplication::processEvents();

    EXPECT_TRUE(m_arrDialogs.empty());
    EXPECT_EQ(Text(), "  <a>\n  <b>\n</a>\n");
    EXPECT_TRUE(Doc()->m_TextBuffer.HasUndo());
    EXPECT_EQ(Frame()->GetMessageText().rfind("Fatal XML error: ", 0), 0u) << Frame()->GetMessageText();
}

TEST_F(AlignDocumentTest, CancelBeforeStartChangesNothing)
{
    WriteFile(Path("a.xml"), "<a>\n<b/>\n</a>");
    Start({Path("a.xml")});
    // Gives the document an undo step, so that losing the history on Cancel would be noticed.
    Type(" ");
    Align(IDC_CANCEL);

    EXPECT_EQ(m_arrDialogs.size(), 1u);
    EXPECT_EQ(Text(), " <a>\n<b/>\n</a>");
    EXPECT_TRUE(Doc()->m_TextBuffer.HasUndo());
}

TEST_F(AlignDocumentTest, AReadOnlyFileIsNotChanged)
{
    const CFilePermissionsApply permissions;
    WriteFile(Path("ro.xml"), "<a>\n<b/>\n</a>");
    QFile::setPermissions(QString::fromStdString(Path("ro.xml")), QFileDevice::ReadOwner);
    Start({Path("ro.xml")});
    ASSERT_TRUE(Doc()->m_TextBuffer.IsReadOnly());
    Align(IDC_ALIGN_START);

    // The dialog opens for a read-only document too; it is the text that must stay as it was.
    EXPECT_EQ(m_arrDialogs.size(), 1u);
    EXPECT_EQ(Text(), "<a>\n<b/>\n</a>");
    EXPECT_FALSE(Doc()->IsModified());
}

} // namespace
