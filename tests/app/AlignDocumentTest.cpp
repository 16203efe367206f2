/*
 * Runs Align Document through the frame's command while a hook presses a button in the progress
 * dialog, then checks text, caret, undo, saved bytes and status bar. The first fixture covers the
 * outcomes of a single run. The second, built on it, marks the tree's first item: a parse rebuilds
 * the tree and loses the mark, so a mark that survives shows that the earlier parse was used
 * again.
 */
#include "AppFixture.h"

#include "framework/CSplitterWnd.h"
#include "framework/Profile.h"
#include "xmlui/CQuilletView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Align Document as the user runs it: the progress dialog is shown and one
// of its buttons pressed.
class AlignDocumentTest : public AppTest {
protected:
    // The indent settings live in the profile, not in the test's temporary folder. Removing them
    // here also covers a test that stopped at an ASSERT; left behind, they would change the indent
    // in later tests.
    ~AlignDocumentTest() override
    {
        RemoveProfileEntry("Indent", "Symbol");
        RemoveProfileEntry("Indent", "Spaces");
    }

    // Runs Align Document; nButton is the button pressed in the dialog.
    void Align(UINT nButton)
    {
        // The fixture's own dialog hook returns 1 without showing anything. This one shows the
        // dialog and clicks a real button, so that the aligning behind it runs.
        const CPromptHookScope hooks({[this](const std::string& strText, UINT) {
                                          m_arrMessages.push_back(strText);
                                          return IDOK;
                                      },
                                      nullptr,
                                      [this, nButton](QDialog& dlg) {
                                          m_arrDialogs.push_back(dlg.windowTitle().toStdString());
                                          dlg.show();
                                          QTest::mouseClick(dlg.findChild<QPushButton*>(QString::number(nButton)),
                                                            Qt::LeftButton);
                                          QApplication::processEvents(); // the dialog closes itself
                                          EXPECT_FALSE(dlg.isVisible());
                                          return dlg.result();
                                      },
                                      nullptr});
        // True is expected after a parse error or Cancel too: it says that the command was
        // handled, not that the text was aligned.
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_ALIGN));
    }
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
    EXPECT_EQ(Xml().CaretPos(), CPoint(7, 2));
    EXPECT_TRUE(Doc()->IsModified());
    // An align that ran leaves nothing to undo. The tests of a parse error and of Cancel expect
    // the typed edit to be undoable still.
    EXPECT_FALSE(Doc()->TextBuffer().HasUndo());
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(ReadFile(Path("a.xml")), "<a>\n  <b>\n    <c>x</c>\n  </b>\n</a>\n");
}

TEST_F(AlignDocumentTest, AParseErrorOpensNoDialogAndIsReportedInTheStatusBar)
{
    WriteFile(Path("bad.xml"), "<a>\n  <b>\n</a>\n");
    Start({Path("bad.xml")});
    // The open posts its own error report. It has to arrive before the message is cleared below,
    // or it could pass for the one from Align.
    QApplication::processEvents();
    Type("  ");
    Frame()->SetMessageText("");
    Align(IDC_ALIGN_START);
    QApplication::processEvents();

    EXPECT_TRUE(m_arrDialogs.empty());
    EXPECT_EQ(Text(), "  <a>\n  <b>\n</a>\n");
    EXPECT_TRUE(Doc()->TextBuffer().HasUndo());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Frame()->GetMessageText().rfind("Fatal XML error: ", 0), 0u) << Frame()->GetMessageText();
}

TEST_F(AlignDocumentTest, CancelBeforeStartChangesNothing)
{
    WriteFile(Path("a.xml"), "<a>\n<b/>\n</a>");
    Start({Path("a.xml")});
    Type(" ");
    // The dialog opens before the text is touched, so Cancel keeps both the text and the undo step
    // of the typed space.
    Align(IDC_CANCEL);

    EXPECT_EQ(m_arrDialogs.size(), 1u);
    EXPECT_EQ(Text(), " <a>\n<b/>\n</a>");
    EXPECT_TRUE(Doc()->TextBuffer().HasUndo());
}

TEST_F(AlignDocumentTest, AReadOnlyFileIsNotChanged)
{
    const CFilePermissionsApply permissions;
    WriteFile(Path("ro.xml"), "<a>\n<b/>\n</a>");
    QFile::setPermissions(QString::fromStdString(Path("ro.xml")), QFileDevice::ReadOwner);
    Start({Path("ro.xml")});
    // The checks below mean something only if the file's permission has reached the buffer.
    ASSERT_TRUE(Doc()->TextBuffer().IsReadOnly());
    Align(IDC_ALIGN_START);

    // A read-only file still gets the dialog and its Start button; only the text stays as it was.
    EXPECT_EQ(m_arrDialogs.size(), 1u);
    EXPECT_EQ(Text(), "<a>\n<b/>\n</a>");
    EXPECT_FALSE(Doc()->IsModified());
}

// The tree pane's first item gets a label no parse would give it, so that
// it shows whether Align Document parsed the text again.
class AlignReparseTest : public AlignDocumentTest {
protected:
    static constexpr const char* TEXT = "<a>\n<b>\n<c/>\n</b>\n</a>\n";
    static constexpr const char* ALIGNED = "<a>\n <b>\n  <c/>\n </b>\n</a>\n";
    static constexpr const char* TYPED = "<!--x-->\r"; // Enter ends a typed line
    static constexpr const char* EDITED = "<!--x-->\n<a>\n<b>\n<c/>\n</b>\n</a>\n";
    static constexpr const char* EDITED_ALIGNED = "<!--x-->\n<a>\n <b>\n  <c/>\n </b>\n</a>\n";

    void SetUp() override
    {
        WriteProfileInt("Indent", "Symbol", 1);
        WriteProfileInt("Indent", "Spaces", 1);
        WriteFile(Path("a.xml"), TEXT);
        Start({Path("a.xml")});
        QApplication::processEvents();
    }
    // Changes only the label in the tree. The text is untouched, so marking does not itself make
    // Align parse again.
    void MarkTree() { Doc()->ElementTree().SetItemText(TopItem(), "marked"); }
    bool TreeMarked() const { return Doc()->ElementTree().GetItemText(TopItem()) == "marked"; }
    // Looked up on each call, because a parse may have replaced the item marked earlier.
    HTREEITEM TopItem() const { return Doc()->ElementTree().GetRootItem(); }
    void Run(UINT nID) { EXPECT_TRUE(Frame()->ExecuteCommand(nID)); }
};

TEST_F(AlignReparseTest, TheTextJustParsedIsAlignedWithoutParsingAgainAsAParseWouldAlignIt)
{
    MarkTree();
    Align(IDC_ALIGN_START);
    EXPECT_TRUE(TreeMarked());
    EXPECT_EQ(Text(), ALIGNED);

    // The same file, after a parse that Align cannot skip.
    Doc()->SetModifiedFlag(false);
    ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
    // Typing and undoing ends on the text that was parsed, yet counts as a change. This run's
    // result must equal that of the run that skipped the parse.
    Type(" ");
    Run(ID_EDIT_UNDO);
    ASSERT_EQ(Text(), TEXT);
    Align(IDC_ALIGN_START);
    EXPECT_FALSE(TreeMarked());
    EXPECT_EQ(Text(), ALIGNED);
}

// Each way of changing the text after the last parse makes Align parse
// again: the depth map of the old text would indent the wrong lines.
TEST_F(AlignReparseTest, AnEditUndoRedoOrAlignSinceTheParseMakesAlignParseAgain)
{
    struct CASE {
        const char* pszName;
        std::function<void()> change;
        const char* pszAligned;
    };
    const CASE arrCases[] = {
        {"edit", [this] { Type(TYPED); }, EDITED_ALIGNED},
        {"undo",
         [this] {
             Type(TYPED);
             Run(ID_XML_PARSE);
             MarkTree();
             Run(ID_EDIT_UNDO);
         },
         ALIGNED},
        {"redo",
         [this] {
             Type(TYPED);
             Run(ID_EDIT_UNDO);
             Run(ID_XML_PARSE);
             MarkTree();
             Run(ID_EDIT_REDO);
         },
         EDITED_ALIGNED},
        {"align",
         [this] {
             // The first run changes the text itself, so the second must parse again. Aligning
             // text that is already aligned gives the same text.
             Align(IDC_ALIGN_START);
             MarkTree();
         },
         ALIGNED},
    };
    for (const CASE& c : arrCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
        ASSERT_EQ(Text(), TEXT);
        MarkTree();
        c.change();
        Align(IDC_ALIGN_START);
        EXPECT_FALSE(TreeMarked());
        EXPECT_EQ(Text(), c.pszAligned);
        WriteFile(Path("a.xml"), TEXT); // for the next case
        // A document still modified would bring up a save prompt at the next open, and the fixture
        // answers that with IDCANCEL.
        Doc()->SetModifiedFlag(false);
    }
}

// Opening the file again replaces the parse with the new text's: a text
// that is no longer well-formed is reported, not aligned by the old map.
TEST_F(AlignReparseTest, AReloadedFileIsAlignedByItsOwnParse)
{
    WriteFile(Path("a.xml"), EDITED);
    ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
    Align(IDC_ALIGN_START);
    EXPECT_EQ(Text(), EDITED_ALIGNED);

    WriteFile(Path("a.xml"), "<a>\n<b>\n</a>\n");
    Doc()->SetModifiedFlag(false);
    ASSERT_NE(m_pApp->OpenDocumentFile(Path("a.xml")), nullptr);
    QApplication::processEvents();
    Frame()->SetMessageText("");
    // The successful run above left its dialog's title in the list.
    m_arrDialogs.clear();
    Align(IDC_ALIGN_START);
    QApplication::processEvents();
    EXPECT_TRUE(m_arrDialogs.empty());
    EXPECT_EQ(Text(), "<a>\n<b>\n</a>\n");
    EXPECT_EQ(Frame()->GetMessageText().rfind("Fatal XML error: ", 0), 0u) << Frame()->GetMessageText();
}

// A parse that reported a warning is run again, so that Align shows it again.
TEST_F(AlignReparseTest, AParseThatWarnedIsRunAgain)
{
    // A relative namespace name draws a warning but is no fatal error, so the text can still be
    // aligned.
    WriteFile(Path("w.xml"), "<a xmlns=\"relative\">\n<b/>\n</a>\n");
    ASSERT_NE(m_pApp->OpenDocumentFile(Path("w.xml")), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(Frame()->GetMessageText().rfind("XML warning: ", 0), 0u) << Frame()->GetMessageText();
    Frame()->SetMessageText("");
    MarkTree();
    Align(IDC_ALIGN_START);
    QApplication::processEvents();
    EXPECT_FALSE(TreeMarked());
    EXPECT_EQ(Text(), "<a xmlns=\"relative\">\n <b/>\n</a>\n");
    EXPECT_EQ(Frame()->GetMessageText().rfind("XML warning: ", 0), 0u) << Frame()->GetMessageText();
}

} // namespace
