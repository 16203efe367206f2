/*
 * Drives a whole main frame, with its tree pane, text pane, menus, toolbar and status bar, through
 * simulated keys, mouse events and commands, and checks what the user would see: selection, caret,
 * focus, messages, pixels and text. A test loads its text through Show, as a new document without
 * a file, or through Open, from a real file, then acts and compares. Positions are CPoint(column,
 * line), counted from 0 with columns in bytes, while messages count lines from 1. Much of the work
 * is queued or done at idle time, so tests run processEvents or the idle update before they look.
 * Wheel lines, progress delay and the tag setting outlive a test, so the tests that change them
 * put them back.
 */
#include "xml/ParsedDocFixture.h"

#include "app/CMainFrame.h"
#include "framework/CCmdUI.h"
#include "framework/CFrameWnd.h"
#include "framework/CSplitterWnd.h"
#include "framework/CStatusBar.h"
#include "framework/CTaskProgress.h"
#include "framework/CToolBar.h"
#include "framework/Profile.h"
#include "base/CPumpSlice.h"
#include "platform/CWndView.h"
#include "platform/Prompts.h"
#include "res/ResourceData.h"
#include "xmlui/CElementTreeModel.h"
#include "xmlui/CLeftView.h"
#include "xmlui/CQuilletView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Gives each test its own folder, document and visible frame, and helpers that send keys to the
// text pane or read back its state. The helpers rely on the splitter's order: pane 0 is the tree,
// pane 1 the text.
class QuilletViewFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resource data has to be there before LoadFrame, which builds the frame from a
        // resource ID.
        InitResourceData();
        ASSERT_TRUE(m_frame.LoadFrame(IDR_MAINFRAME, &m_doc));
        m_frame.resize(800, 500);
        m_frame.show();
        m_frame.activateWindow();
        // Qt gives the keyboard focus only to a widget in the active window, so without this wait
        // the hasFocus checks of the tests could fail by timing alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    }

    // Shows strText unmodified and parsed, as if opened.
    void Show(const std::string& strText)
    {
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on with
        // whatever is loaded.
        ASSERT_TRUE(m_doc.OnNewDocument());
        SetText(m_doc, strText);
        // Cleared after the text is in, so that filling the document does not count as a change by
        // the user in the tests of the "Modified" pane.
        m_doc.SetModifiedFlag(false);
        m_doc.ParseDocument();
        // Comes after the parse, so that the views start from the finished element tree.
        m_frame.InitialUpdateFrame(&m_doc);
        QApplication::processEvents();
    }
    void Open(const std::string& strBytes)
    {
        // Each call in a test writes the same doc.xml, and WriteOnly empties the file first, so
        // nothing of an earlier text is left behind.
        const std::string strPath = Path("doc.xml");
        QFile file(QString::fromStdString(strPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(strBytes.data(), static_cast<qint64>(strBytes.size()));
        // Closed before the document reads it, because bytes still in QFile's buffer would not be
        // on the disk yet.
        file.close();
        ASSERT_TRUE(m_doc.OnOpenDocument(strPath));
        // This is the path that the message pane shows after a parse without reports, and the file
        // that Ctrl+S writes.
        m_doc.SetPathName(strPath, false);
        m_frame.InitialUpdateFrame(&m_doc);
        QApplication::processEvents();
    }
    // Gives an empty string when the file cannot be opened, so an expected empty result would not
    // tell a missing file from an empty one.
    static std::string ReadFileBytes(const std::string& strPath)
    {
        QFile file(QString::fromStdString(strPath));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    std::string Path(const char* pszName) const { return m_dir.filePath(QLatin1String(pszName)).toStdString(); }

    CQuilletView& Xml() const { return *static_cast<CQuilletView*>(m_frame.GetSplitter()->GetPane(1)); }
    CLeftView& Tree() const { return *static_cast<CLeftView*>(m_frame.GetSplitter()->GetPane(0)); }
    QWidget* XmlWidget() const { return Xml().GetWidget(); }
    // Takes key chords separated by spaces: "Ctrl+Home Shift+Right" is two key clicks, one after
    // the other. They go to the text widget whichever pane has the focus; keys meant for the tree
    // are sent to Tree() directly.
    void Press(const char* pszKeys)
    {
        for (const QString& strKey : QString::fromLatin1(pszKeys).split(' ', Qt::SkipEmptyParts)) {
            const QKeyCombination key = QKeySequence::fromString(strKey)[0];
            QTest::keyClick(XmlWidget(), key.key(), key.keyboardModifiers());
        }
    }
    void Type(const char* pszText) { QTest::keyClicks(XmlWidget(), QString::fromLatin1(pszText)); }
    // The panes get their text from the idle update, which does not run by itself between two
    // steps of a test, so it is run here before the pane is read.
    std::string Pane(UINT nID)
    {
        m_frame.OnIdleUpdateCmdUI();
        const CStatusBar* pStatus = m_frame.GetStatusBar();
        return pStatus->GetPaneText(pStatus->CommandToIndex(nID));
    }
    // Returns the text as a save would write it, line ends included: a new document filled by Show
    // gives "\r\n", while one opened from a file with "\n" keeps "\n".
    std::string Text() const
    {
        std::string str;
        m_doc.TextBuffer().SavedText(str);
        return str;
    }
    // Checks the two ends in text order and also that the caret stands at the later one. For an
    // empty selection both ends are equal.
    void ExpectSelection(CPoint ptLow, CPoint ptHigh)
    {
        CPoint ptSelLow, ptSelHigh;
        Xml().SelectionBounds(ptSelLow, ptSelHigh);
        EXPECT_EQ(ptSelLow, ptLow);
        EXPECT_EQ(ptSelHigh, ptHigh);
        EXPECT_EQ(Xml().CaretPos(), ptHigh);
    }

    // Members are destroyed in reverse order, so the frame goes before the document it was loaded
    // with, and the folder goes last. Keep the document declared before the frame.
    QTemporaryDir m_dir;
    CQuilletDoc m_doc;
    CMainFrame m_frame;
};

const char* const BOOKS =
    "<?xml version=\"1.0\"?>\n"
    "<library>\n"
    "  <book id=\"b1\">\n"
    "    <title>One</title>\n"
    "  </book>\n"
    "</library>";

// Selecting in the tree, by mouse or by key, shows the item's line selected
// in the text and leaves the keyboard in the tree; Enter or a double-click
// on an item moves it to the text.
TEST_F(QuilletViewFrameTest, ATreeItemShowsItsLineAndOnlyEnterOrADoubleClickMoveTheFocus)
{
    enum Act { CLICK, DOWN_KEY, ENTER_KEY, DOUBLE_CLICK };
    struct Case {
        const char* what;
        Act act;
        bool textFocused;
        CPoint low, high;
    };
    const Case cases[] = {
        {"a click on an item", CLICK, false, {0, 3}, {22, 3}},
        {"the Down key, over the attribute to the next element", DOWN_KEY, false, {0, 3}, {22, 3}},
        {"Enter on the current item", ENTER_KEY, true, {0, 2}, {16, 2}},
        {"a double-click on an item", DOUBLE_CLICK, true, {0, 3}, {22, 3}},
    };
    for (const Case& c : cases) {
        // The text is loaded afresh for each case, so the selection and the current item of the
        // case before cannot make this one pass.
        SCOPED_TRACE(c.what);
        Show(BOOKS);
        m_frame.GetSplitter()->SetActivePane(0);
        ASSERT_TRUE(Tree().hasFocus());
        // All branches are opened so that the title has a row on the screen; visualRect of a
        // hidden item is empty and would give no place to click.
        Tree().expandAll();
        // Finds the first item at any depth whose label starts with the given text. value(0)
        // yields an invalid index when nothing matches, which the ASSERT below catches.
        const auto item = [&](const char* pszLabel) {
            return Tree().GetModel()->match(Tree().GetModel()->index(0, 0, {}), Qt::DisplayRole, pszLabel, 1,
                                            Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
        };
        const QModelIndex book = item("book");
        const QModelIndex title = item("title");
        ASSERT_TRUE(book.isValid() && title.isValid());
        // Every case starts from the book item, so that the click really changes the current item
        // and the Down keys have a known start.
        Tree().setCurrentIndex(book);
        QApplication::processEvents();
        switch (c.act) {
        case CLICK: QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(title).center()); break;
        // The first Down goes from the book to its id attribute, the second to the title, so the
        // line selected at the end is 3, no longer 2.
        case DOWN_KEY:
            QTest::keyClick(&Tree(), Qt::Key_Down);
            QTest::keyClick(&Tree(), Qt::Key_Down);
            break;
        case ENTER_KEY: QTest::keyClick(&Tree(), Qt::Key_Return); break;
        case DOUBLE_CLICK:
            QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(title).center());
            // The test's double-click leaves the button down as far as the application knows.
            if (QGuiApplication::mouseButtons() & Qt::LeftButton)
                QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(title).center());
            break;
        }
        QApplication::processEvents();
        EXPECT_EQ(XmlWidget()->hasFocus(), c.textFocused);
        EXPECT_EQ(Tree().hasFocus(), !c.textFocused);
        ExpectSelection(c.low, c.high);
        // The selected line shows, whichever pane has the keyboard.
        QWidget* pViewport = Xml().GetWnd()->viewport();
        pViewport->repaint();
        const CPoint pt = Xml().PosToPoint(CPoint(1, c.low.y));
        EXPECT_EQ(pViewport->grab().toImage().pixelColor(pt.x + 2, pt.y + 2),
                  CDC::ToQColor(Xml().ColourOf(CI_SEL_BACK)));
        // Keys typed in the tree stay there.
        if (!c.textFocused) {
            // If the focus were only drawn in the tree while keys still reached the text, "zz"
            // would replace the selected line.
            const std::string strBefore = Text();
            QTest::keyClicks(&Tree(), QStringLiteral("zz"));
            EXPECT_EQ(Text(), strBefore);
        }
    }
}

// The tree pane takes a current item when it first gets the focus; that is
// no selection by the user and must not select a line of the text.
TEST_F(QuilletViewFrameTest, F6OnlyMovesTheFocusToTheTree)
{
    Open(BOOKS);
    for (const char* pszKey : {"F6", "Shift+F6"}) {
        SCOPED_TRACE(pszKey);
        for (int nTime = 0; nTime < 2; ++nTime) { // after Open, then after Parse Document
            Press("Ctrl+End Up");
            const CPoint ptCaret = Xml().CaretPos();
            Press(pszKey);
            QApplication::processEvents();
            EXPECT_TRUE(Tree().hasFocus());
            EXPECT_FALSE(Xml().HasSelection());
            EXPECT_EQ(Xml().CaretPos(), ptCaret);
            // F6 is sent to the tree here, as it now has the focus, and brings the keyboard back
            // to the text.
            QTest::keyClick(&Tree(), Qt::Key_F6);
            QApplication::processEvents();
            ASSERT_TRUE(XmlWidget()->hasFocus());
            // The parse builds the tree anew, so the tree has to take a current item once more on
            // the next F6.
            m_frame.ExecuteCommand(ID_XML_PARSE);
            QApplication::processEvents();
        }
    }
    // Types after the round trip: had F6 selected a line, the "z" would have replaced it instead
    // of landing behind "</book>".
    Press("Ctrl+End Up F6");
    QTest::keyClick(&Tree(), Qt::Key_F6);
    Type("z");
    EXPECT_EQ(Text(), "<?xml version=\"1.0\"?>\n<library>\n  <book id=\"b1\">\n    <title>One</title>\n  </book>z\n</library>");
    // Choosing the item the tree holds as current still selects its line.
    QTest::keyClick(XmlWidget(), Qt::Key_F6);
    const QModelIndex root = Tree().GetModel()->index(0, 0, {});
    ASSERT_EQ(Tree().currentIndex(), root);
    // A click on the item that is already current changes no current index, so Qt reports no
    // change of it; the line must be selected by the click itself.
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualRect(root).center());
    QApplication::processEvents();
    EXPECT_TRUE(Tree().hasFocus());
    ExpectSelection({0, 1}, {9, 1});
}

TEST_F(QuilletViewFrameTest, AParseErrorSelectsItsLineAndShowsItsReport)
{
    Show("<ok/>");
    // The focus is put in the tree first, so that finding it in the text afterwards proves that
    // the failed parse moved it.
    m_frame.GetSplitter()->SetActivePane(0);
    ASSERT_TRUE(Tree().hasFocus());
    Open("<a>\n<b>\n</a>\n");
    EXPECT_EQ(m_frame.GetActiveView(), &Xml());
    EXPECT_TRUE(XmlWidget()->hasFocus());
    ExpectSelection({0, 2}, {4, 2});
    const std::string strMessage = m_frame.GetMessageText();
    EXPECT_EQ(strMessage.rfind("Fatal XML error: ", 0), 0u) << strMessage;
    EXPECT_NE(strMessage.find(" Line 3, Column "), std::string::npos) << strMessage;
}

// Each parse's report replaces the last one; a parse without any leaves the
// path of the document in the message pane.
TEST_F(QuilletViewFrameTest, AParseWithoutReportsClearsAnEarlierReport)
{
    struct Case {
        const char* what;
        const char* typed; // at the end of line 2, before the parse
        const char* messageStart;
    };
    const Case cases[] = {
        {"the error fixed", "</", nullptr}, // the end tag completed: "</b>"
        {"another error", "<c>", "Fatal XML error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("<a>\n<b>\n</a>\n");
        ASSERT_EQ(m_frame.GetMessageText().rfind("Fatal XML error: ", 0), 0u);
        const std::string strFirst = m_frame.GetMessageText();
        // Goes to the end of "<b>", the spot where a missing "</b>" can be typed. The first case
        // relies on automatic tag closing being on: typing "</" there gives "</b>".
        Press("Ctrl+Home Down End");
        Type(c.typed);
        m_frame.ExecuteCommand(ID_XML_PARSE);
        QApplication::processEvents();
        const std::string strMessage = m_frame.GetMessageText();
        if (c.messageStart) {
            EXPECT_EQ(strMessage.rfind(c.messageStart, 0), 0u) << strMessage;
            EXPECT_NE(strMessage, strFirst);
        } else {
            EXPECT_EQ(strMessage, Path("doc.xml"));
            // Both a and b are in the tree again, so the empty report comes from a parse that went
            // through.
            EXPECT_EQ(m_doc.ElementTree().GetCount(), 2u);
        }
    }
}

// The open says why the file is shown as bytes, at the line of the first
// byte its encoding lacks; the parser calls that byte a fatal error there.
TEST_F(QuilletViewFrameTest, BytesTheDeclaredEncodingLacksAreAFatalErrorAtTheirLine)
{
    Open("<?xml version=\"1.0\" encoding=\"TIS-620\"?>\n<r>\n<a>ok</a>\n<b>x\xDB\xDCy</b>\n</r>\n");
    EXPECT_TRUE(XmlWidget()->hasFocus());
    ExpectSelection({0, 3}, {11, 3});
    EXPECT_EQ(m_frame.GetMessageText(), "Shown as bytes: byte 0xDB at line 4 is not valid TIS-620");
    m_frame.ExecuteCommand(ID_XML_PARSE);
    QApplication::processEvents();
    ExpectSelection({0, 3}, {11, 3});
    const std::string strMessage = m_frame.GetMessageText();
    EXPECT_EQ(strMessage.rfind("Fatal XML error: input conversion failed", 0), 0u) << strMessage;
    EXPECT_NE(strMessage.find(" Line 4, Column "), std::string::npos) << strMessage;
    // The text is unchanged, so a further parse must fail again; a fatal error is also given as a
    // false return value.
    EXPECT_FALSE(m_doc.ParseDocument());
}

// Records made before the text changed may name lines and spans that are no
// longer there.
TEST_F(QuilletViewFrameTest, StaleLineRecordsAreClampedToTheText)
{
    struct Case {
        const char* what;
        CPoint start;
        int length;
        CPoint low;
        CPoint high;
    };
    const Case cases[] = {
        {"a line past the end", {0, 7}, 3, {0, 2}, {3, 2}},
        {"a negative line", {0, -2}, 1, {0, 0}, {1, 0}},
        {"a span longer than the line", {0, 0}, 40, {0, 0}, {2, 0}},
        {"a start past the line end", {9, 1}, 2, {5, 1}, {5, 1}},
        {"a negative start and length", {-3, 1}, -1, {0, 1}, {0, 1}},
        {"an end inside a character", {0, 1}, 1, {0, 1}, {2, 1}},
    };
    Show("ab\n\xC3\xA9\xC3\xA9z\nlast");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message is posted, not sent, and reaches the view only when events are processed.
        // That delay is how a record can outlive the text it was made for.
        Xml().PostMessage(std::make_unique<CShowXmlLineMessage>(SHOWLINEINFO{&Xml(), c.start, c.length}, nullptr));
        QApplication::processEvents();
        ExpectSelection(c.low, c.high);
    }
}

// Follows the pane through edit, undo, redo and save. What counts is the distance from the last
// save, not whether there is something to undo: after saving "bc", an undo to the empty text is a
// change, and after saving that, the redo is one too.
TEST_F(QuilletViewFrameTest, ModifiedPaneFollowsEditsUndoAndSaving)
{
    Show("");
    EXPECT_EQ(Pane(ID_INDICATOR_READ), "");
    Type("a");
    EXPECT_EQ(Pane(ID_INDICATOR_READ), "Modified");
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Pane(ID_INDICATOR_READ), "Modified"); // back at the new text, still modified

    Type("bc");
    ASSERT_TRUE(m_doc.DoSave(Path("saved.xml")));
    EXPECT_EQ(Pane(ID_INDICATOR_READ), "");
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Pane(ID_INDICATOR_READ), "Modified"); // away from the saved text
    ASSERT_TRUE(m_doc.DoSave(Path("saved.xml")));
    Press("Ctrl+Y");
    EXPECT_EQ(Pane(ID_INDICATOR_READ), "Modified");

    m_doc.TextBuffer().SetReadOnlyFlag(true);
    EXPECT_EQ(Pane(ID_INDICATOR_READ), "Read-only"); // before modified
    Type("x");
    // The typed "x" is refused, as the buffer is read-only now.
    EXPECT_EQ(Text(), "bc");
}

// A save or a parse between two typings keeps them apart in the history.
TEST_F(QuilletViewFrameTest, TypingAfterASaveOrAParseIsUndoneOnItsOwn)
{
    Open("<a></a>");
    // Puts the caret at column 3, between the start tag and the end tag.
    Press("Ctrl+Home Right Right Right");
    Type("b");
    Press("Ctrl+S");
    ASSERT_EQ(ReadFileBytes(Path("doc.xml")), "<a>b</a>");
    Type("c");
    // The parse must neither take the keyboard from the text nor join the "c" before it to the "d"
    // after it.
    m_frame.ExecuteCommand(ID_XML_PARSE);
    QApplication::processEvents();
    ASSERT_TRUE(XmlWidget()->hasFocus());
    Type("d");
    // One undo takes back one letter each time. If the save or the parse did not end the running
    // typing step, the first undo would remove more than the "d".
    for (const char* pszAfter : {"<a>bc</a>", "<a>b</a>", "<a></a>"}) {
        Press("Ctrl+Z");
        EXPECT_EQ(Text(), pszAfter);
    }
}

// Ins switches between inserting and overwriting, and the pane shows "OVR" only while overwriting
// is on.
TEST_F(QuilletViewFrameTest, InsertShowsOvrInTheStatusBar)
{
    Show("abc");
    EXPECT_EQ(Pane(ID_INDICATOR_OVR), "");
    Press("Ins");
    EXPECT_EQ(Pane(ID_INDICATOR_OVR), "OVR");
    Press("Ins");
    EXPECT_EQ(Pane(ID_INDICATOR_OVR), "");
}

// Typing "ab cd" makes two undo steps, "ab" and " cd", so there is one to undo and one left. The
// menu text names the kind of step, as in "&Undo Typing", and drops it when there is none; the
// item is then disabled.
TEST_F(QuilletViewFrameTest, UndoAndRedoWorkFromTheMenuTheToolbarAndTheKeys)
{
    Show("");
    Type("ab cd");
    QAction* pUndo = m_frame.FindMenuAction(ID_EDIT_UNDO);
    QAction* pRedo = m_frame.FindMenuAction(ID_EDIT_REDO);
    ASSERT_TRUE(pUndo && pRedo);
    QMenu* pEditMenu = nullptr;
    // An action can belong to several widgets; the cast picks the menu, whose aboutToShow signal
    // refreshes the item texts and states as opening it would.
    for (QObject* pObject : pUndo->associatedObjects())
        if (auto* pMenu = qobject_cast<QMenu*>(pObject))
            pEditMenu = pMenu;
    ASSERT_NE(pEditMenu, nullptr);
    emit pEditMenu->aboutToShow();
    EXPECT_EQ(pUndo->text(), "&Undo Typing\tCtrl+Z");
    EXPECT_EQ(pRedo->text(), "&Redo\tCtrl+Y");
    EXPECT_FALSE(pRedo->isEnabled());
    pUndo->trigger();
    EXPECT_EQ(Text(), "ab");

    // The toolbar's buttons are enabled by the same handlers.
    m_frame.OnIdleUpdateCmdUI();
    const CToolBar* pToolBar = m_frame.GetToolBar();
    QAction* pRedoButton = nullptr;
    for (int i = 0; i < pToolBar->GetButtonCount(); ++i)
        if (pToolBar->GetItemID(i) == ID_EDIT_REDO)
            pRedoButton = pToolBar->GetItemAction(i);
    ASSERT_NE(pRedoButton, nullptr);
    EXPECT_TRUE(pRedoButton->isEnabled());
    pRedoButton->trigger();
    EXPECT_EQ(Text(), "ab cd");

    // The redo has brought back both steps, so two undos are needed to empty the text.
    Press("Ctrl+Z Ctrl+Z");
    EXPECT_EQ(Text(), "");
    emit pEditMenu->aboutToShow();
    EXPECT_EQ(pUndo->text(), "&Undo\tCtrl+Z");
    EXPECT_FALSE(pUndo->isEnabled());
    EXPECT_EQ(pRedo->text(), "&Redo Typing\tCtrl+Y");
}

// The pop-up is never really shown: the hook takes its place, notes the title, position and undo
// text, and answers with the command in nChoice. While nChoice is 0 no command runs, so the typed
// "d" is still there to undo at the end.
TEST_F(QuilletViewFrameTest, TheEditorPopUpOpensByMouseAndKeyboardAndRunsItsCommands)
{
    struct Shown {
        QString title;
        QPoint at;
        QString undoText;
    };
    std::vector<Shown> arrShown;
    UINT nChoice = 0;
    CPromptHookScope hooks({nullptr, nullptr, nullptr, [&](QMenu& menu, CPoint pt) {
                                // The hook sends this signal itself, since the item texts are set
                                // when the menu is about to show.
                                emit menu.aboutToShow();
                                Shown shown{menu.title(), QPoint(pt.x, pt.y), {}};
                                for (QAction* pAction : menu.actions())
                                    if (pAction->data().toUInt() == ID_EDIT_UNDO)
                                        shown.undoText = pAction->text();
                                arrShown.push_back(shown);
                                return nChoice;
                            }});
    Show("abc");
    Press("End");
    Type("d");

    // A right click; Shift+F10; the Menu key, which the desktop turns into
    // a request from the keyboard.
    const QPoint ptClick(60, 10);
    QWidget* pViewport = Xml().GetWnd()->viewport();
    // The click goes to the window rather than to the viewport, because Qt makes the request for a
    // pop-up while the window passes a right click on to its widgets.
    QTest::mouseClick(m_frame.windowHandle(), Qt::RightButton, {}, pViewport->mapTo(&m_frame, ptClick));
    Press("Shift+F10");
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), pViewport->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(pViewport, &menuKey);
    ASSERT_EQ(arrShown.size(), 3u);
    EXPECT_EQ(arrShown[0].title, "Editor");
    EXPECT_EQ(arrShown[0].at, pViewport->mapToGlobal(ptClick));
    EXPECT_EQ(arrShown[0].undoText, "&Undo Typing\tCtrl+Z");
    // A request from the keyboard has no mouse position, and the hook gets (-1, -1) for it, both
    // for Shift+F10 and for the Menu key.
    EXPECT_EQ(arrShown[1].at, QPoint(-1, -1));
    EXPECT_EQ(arrShown[2].at, QPoint(-1, -1));

    nChoice = ID_EDIT_UNDO;
    Press("Shift+F10");
    EXPECT_EQ(Text(), "abc");
}

// Passes text through the real clipboard. The paste button follows what the clipboard holds, and
// the hook supplies the pop-up's command from nChoice.
TEST_F(QuilletViewFrameTest, CutAndPasteWorkFromTheMenuTheToolbarAndThePopUp)
{
    UINT nChoice = 0;
    CPromptHookScope hooks({nullptr, nullptr, nullptr, [&](QMenu&, CPoint) { return nChoice; }});
    // Text left on the clipboard by something else would enable the paste button before the first
    // check.
    QApplication::clipboard()->clear();
    Show("abc");
    QAction* pPasteButton = nullptr;
    const CToolBar* pToolBar = m_frame.GetToolBar();
    for (int i = 0; i < pToolBar->GetButtonCount(); ++i)
        if (pToolBar->GetItemID(i) == ID_EDIT_PASTE)
            pPasteButton = pToolBar->GetItemAction(i);
    ASSERT_NE(pPasteButton, nullptr);
    m_frame.OnIdleUpdateCmdUI();
    EXPECT_FALSE(pPasteButton->isEnabled());

    Press("Ctrl+Home Shift+Right");
    QAction* pCut = m_frame.FindMenuAction(ID_EDIT_CUT);
    // Opening the menu enables Cut now that there is a selection; trigger() does nothing on a
    // disabled action.
    for (QObject* pObject : pCut->associatedObjects())
        if (auto* pMenu = qobject_cast<QMenu*>(pObject))
            emit pMenu->aboutToShow();
    pCut->trigger();
    EXPECT_EQ(Text(), "bc");
    EXPECT_EQ(QApplication::clipboard()->text(), "a");
    m_frame.OnIdleUpdateCmdUI();
    ASSERT_TRUE(pPasteButton->isEnabled());
    pPasteButton->trigger();
    EXPECT_EQ(Text(), "abc");

    // Text that another program puts on the clipboard, pasted from the pop-up.
    QApplication::clipboard()->setText("x\ny");
    nChoice = ID_EDIT_PASTE;
    Press("Shift+F10");
    // The caret stands behind the pasted "a", so the new text goes between "a" and "bc". The "\n"
    // of the clipboard is saved as "\r\n", the line end of a new document.
    EXPECT_EQ(Text(), "ax\r\nybc");
    nChoice = ID_EDIT_CUT;
    Press("Shift+Home Shift+F10");
    EXPECT_EQ(Text(), "ax\r\nbc");
    EXPECT_EQ(QApplication::clipboard()->text(), "y");
}

// One notch is a delta of 120, and the rows moved are delta times lines per notch divided by 120,
// with the sign turned round. So -72 at 5 lines gives 3 rows down, and 30 at 3 lines gives 0.75,
// which moves nothing.
TEST_F(QuilletViewFrameTest, TheWheelScrollsByTheDesktopsLinesPerNotch)
{
    struct Case {
        int linesPerNotch;
        int delta;
        int rowsDown;
    };
    const Case cases[] = {
        {3, -120, 3}, {3, 120, -3}, {3, 40, -1}, {3, 30, 0}, {3, -240, 6}, {1, -120, 1}, {5, -72, 3},
    };
    std::string strText;
    // Two hundred lines leave room to scroll both ways from row 50, and the 300 dashes of the
    // first line make the text wide enough to scroll sideways.
    for (int i = 0; i < 200; ++i)
        strText += "line" + std::string(i == 0 ? 300 : 0, '-') + "\n";
    Show(strText);
    const int nLinesBefore = QApplication::wheelScrollLines();
    QWidget* pViewport = Xml().GetWnd()->viewport();
    const auto Wheel = [&](int nDelta, int nSideways = 0) {
        const QPointF pt(50, 50);
        QWheelEvent wheel(pt, pViewport->mapToGlobal(pt), QPoint(), QPoint(nSideways, nDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pViewport, &wheel);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linesPerNotch << " lines per notch, delta " << c.delta);
        QApplication::setWheelScrollLines(c.linesPerNotch);
        // Each case starts from row 50 again, so a wrong step in one does not shift the next.
        Xml().ScrollRowsTo(50, false);
        const CPoint ptCaret = Xml().CaretPos();
        Wheel(c.delta);
        EXPECT_EQ(Xml().FirstRow(), 50 + c.rowsDown);
        // The wheel moves the view only; the caret stays on its line even when that is out of
        // sight.
        EXPECT_EQ(Xml().CaretPos(), ptCaret);
    }

    // Sideways the scroll bar takes the wheel.
    Xml().ScrollRowsTo(50, false);
    Xml().ScrollColumnsTo(0, false);
    Wheel(0, -120);
    EXPECT_GT(Xml().FirstColumn(), 0);
    EXPECT_EQ(Xml().FirstRow(), 50);
    // The setting belongs to the application, so the old value is put back for the tests that run
    // after this one.
    QApplication::setWheelScrollLines(nLinesBefore);
}

// Keys, menus and toolbar buttons of the bookmarks in the program's window,
// whose menu bar also wants the Alt key.
TEST_F(QuilletViewFrameTest, BookmarksWorkFromKeysMenusAndToolbar)
{
    std::string strText;
    for (int i = 0; i < 30; ++i)
        strText += "<line" + std::to_string(i) + "/>\n";
    Show("<doc>\n" + strText + "</doc>");
    // Places an empty selection at column 3 without using keys. A jump to a bookmark lands in
    // column 0, so the column tells whether a jump took place.
    const auto goTo = [&](int nLine) {
        Xml().PlaceCaret(CPoint(3, nLine));
        Xml().SetSelAnchor(CPoint(3, nLine));
        Xml().ChangeSelection(CPoint(3, nLine), CPoint(3, nLine));
    };
    // Runs the idle update first, as the enabled state would otherwise be that of an earlier
    // moment.
    const auto enabled = [&](UINT nID) {
        m_frame.OnIdleUpdateCmdUI();
        return m_frame.FindMenuAction(nID)->isEnabled();
    };

    goTo(20);
    Press("Ctrl+3");
    goTo(1);
    Press("Alt+3");
    EXPECT_EQ(Xml().CaretPos(), CPoint(0, 20));
    m_frame.FindMenuAction(ID_EDIT_TOGGLE_BOOKMARK0 + 3)->trigger(); // Bookmarks > Bookmark 3
    goTo(1);
    m_frame.FindMenuAction(ID_EDIT_GO_BOOKMARK0 + 3)->trigger(); // Goto Bookmark > Bookmark 3
    EXPECT_EQ(Xml().CaretPos(), CPoint(3, 1));
    m_frame.FindMenuAction(ID_EDIT_TOGGLE_BOOKMARK0 + 7)->trigger();
    m_frame.FindMenuAction(ID_EDIT_CLEAR_BOOKMARKS)->trigger();
    EXPECT_EQ(m_doc.TextBuffer().LineFlags(1), 0u);

    // The four buttons are the items of "More Bookmarks".
    EXPECT_TRUE(enabled(ID_EDIT_TOGGLE_BOOKMARK));
    for (UINT nID : {ID_EDIT_NEXT_BOOKMARK, ID_EDIT_PREV_BOOKMARK, ID_EDIT_CLEAR_ALL_BOOKMARKS})
        EXPECT_FALSE(enabled(nID)) << nID;
    m_frame.FindMenuAction(ID_EDIT_TOGGLE_BOOKMARK)->trigger();
    goTo(25);
    Press("Ctrl+F2");
    for (UINT nID : {ID_EDIT_NEXT_BOOKMARK, ID_EDIT_PREV_BOOKMARK, ID_EDIT_CLEAR_ALL_BOOKMARKS})
        EXPECT_TRUE(enabled(nID)) << nID;
    m_frame.FindMenuAction(ID_EDIT_NEXT_BOOKMARK)->trigger();
    EXPECT_EQ(Xml().CaretPos(), CPoint(0, 1));
    m_frame.FindMenuAction(ID_EDIT_PREV_BOOKMARK)->trigger();
    EXPECT_EQ(Xml().CaretPos(), CPoint(0, 25));
    m_frame.FindMenuAction(ID_EDIT_CLEAR_ALL_BOOKMARKS)->trigger();
    EXPECT_EQ(m_doc.TextBuffer().LineFlags(1) | m_doc.TextBuffer().LineFlags(25), 0u);
    EXPECT_FALSE(enabled(ID_EDIT_NEXT_BOOKMARK));

    // The tree pane has no bookmarks.
    Press("Ctrl+F2");
    m_frame.GetSplitter()->SetActivePane(0);
    EXPECT_FALSE(enabled(ID_EDIT_TOGGLE_BOOKMARK));
    EXPECT_FALSE(enabled(ID_EDIT_NEXT_BOOKMARK));
}

// The worked example: root on line 1; a, with an id attribute, on lines 2
// to 4; the empty b on line 5. An item already selected stays so, and the
// caret with it.
TEST_F(QuilletViewFrameTest, FindInTreeSelectsTheItemOfTheCaretLineAndShowsItsPath)
{
    struct Case {
        int caretLine; // 1-based
        const char* how;
        const char* item;
        const char* path;
        CPoint caretAfter;
    };
    const Case cases[] = {
        {1, "menu", "a id=\"p/q\"", "/root/a id=\"p/q\"", {12, 1}},
        {2, "toolbar", "a id=\"p/q\"", "/root/a id=\"p/q\"", {0, 1}},
        {3, "pop-up", "id=\"p/q\"", "/root/a id=\"p/q\"/id=\"p/q\"", {12, 1}},
        {4, "menu", "id=\"p/q\"", "/root/a id=\"p/q\"/id=\"p/q\"", {0, 3}},
        {5, "pop-up", "b", "/root/b", {4, 4}},
        {6, "toolbar", "b", "/root/b", {0, 5}},
    };
    CPromptHookScope hooks({nullptr, nullptr, nullptr, [](QMenu&, CPoint) { return ID_XML_FIND_IN_TREE; }});
    Show("<root>\n<a id=\"p/q\">\ntext\n</a>\n<b/>\n</root>");
    QAction* pToolbarButton = nullptr;
    const CToolBar* pToolBar = m_frame.GetToolBar();
    for (int i = 0; i < pToolBar->GetButtonCount(); ++i)
        if (pToolBar->GetItemID(i) == ID_XML_FIND_IN_TREE)
            pToolbarButton = pToolBar->GetItemAction(i);
    ASSERT_NE(pToolbarButton, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretLine);
        // The caret is set directly at column 0 of the line, with an empty selection, because
        // caretLine counts from 1.
        Xml().PlaceCaret(CPoint(0, c.caretLine - 1));
        Xml().SetSelAnchor(CPoint(0, c.caretLine - 1));
        Xml().ChangeSelection(CPoint(0, c.caretLine - 1), CPoint(0, c.caretLine - 1));
        if (c.how == std::string("menu"))
            m_frame.FindMenuAction(ID_XML_FIND_IN_TREE)->trigger();
        else if (c.how == std::string("toolbar"))
            pToolbarButton->trigger();
        else
            Press("Shift+F10");
        QApplication::processEvents();
        EXPECT_EQ(m_doc.ElementTree().GetItemText(Tree().GetSelectedItem()), c.item);
        EXPECT_TRUE(Tree().selectionModel()->isSelected(Tree().currentIndex()));
        EXPECT_EQ(m_frame.GetMessageText(), c.path);
        EXPECT_EQ(m_frame.GetActiveView(), &Xml());
        // The item is selected in the tree, but the text stays the active pane and keeps the
        // keyboard.
        EXPECT_TRUE(XmlWidget()->hasFocus());
        EXPECT_EQ(Xml().CaretPos(), c.caretAfter);
    }
}

TEST_F(QuilletViewFrameTest, FindInTreeFindsItemsDeepInABigTreeAndOpensTheirBranches)
{
    std::string strText = "<catalog>\n";
    for (int i = 0; i < 2000; ++i)
        strText += "<book id=\"b" + std::to_string(i) + "\">\n<title>T</title>\n</book>\n";
    Show(strText + "</catalog>");
    Xml().PlaceCaret(CPoint(0, 1 + 3 * 1500 + 1)); // the title of book 1500
    m_frame.FindMenuAction(ID_XML_FIND_IN_TREE)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(m_frame.GetMessageText(), "/catalog/book id=\"b1500\"/title");
    const QModelIndex current = Tree().currentIndex();
    // Nothing in this test opens a branch, so an open parent and a visible row are the work of the
    // command.
    EXPECT_TRUE(Tree().isExpanded(current.parent()));
    EXPECT_TRUE(Tree().viewport()->rect().intersects(Tree().visualRect(current)));
    EXPECT_EQ(Xml().CaretPos(), CPoint(16, 1 + 3 * 1500 + 1));
}

TEST_F(QuilletViewFrameTest, FindInTreeDoesNothingWithoutATree)
{
    // An empty text, a text without tags and one that breaks off after "<" all leave the tree
    // without a root. The command still counts as handled and returns true, but selects nothing
    // and keeps the message.
    for (const char* pszText : {"", "not xml", "<?xml version=\"1.0\"?>\n<"}) {
        SCOPED_TRACE(pszText);
        Show(pszText);
        ASSERT_EQ(m_doc.ElementTree().GetRootItem(), 0u);
        m_frame.SetMessageText("before");
        EXPECT_TRUE(m_frame.ExecuteCommand(ID_XML_FIND_IN_TREE));
        QApplication::processEvents();
        EXPECT_EQ(Tree().GetSelectedItem(), 0u);
        EXPECT_EQ(m_frame.GetMessageText(), "before");
    }
}

// Here, unlike with an empty tree, the command is not handled at all: it returns false while the
// tree pane is active, and the menu item and the button are disabled until the text pane is active
// again.
TEST_F(QuilletViewFrameTest, FindInTreeIsDisabledWhileTheTreePaneIsActive)
{
    Show("<root>\n<a/>\n</root>");
    QAction* pFind = m_frame.FindMenuAction(ID_XML_FIND_IN_TREE);
    QMenu* pXmlMenu = nullptr;
    for (QObject* pObject : pFind->associatedObjects())
        if (auto* pMenu = qobject_cast<QMenu*>(pObject))
            pXmlMenu = pMenu;
    ASSERT_NE(pXmlMenu, nullptr);
    m_frame.GetSplitter()->SetActivePane(0);
    m_frame.SetMessageText("before");
    emit pXmlMenu->aboutToShow();
    EXPECT_FALSE(pFind->isEnabled());
    m_frame.OnIdleUpdateCmdUI();
    EXPECT_FALSE(pFind->isEnabled()); // the toolbar button
    EXPECT_FALSE(m_frame.ExecuteCommand(ID_XML_FIND_IN_TREE));
    EXPECT_EQ(m_frame.GetMessageText(), "before");

    m_frame.GetSplitter()->SetActivePane(1);
    m_frame.OnIdleUpdateCmdUI();
    EXPECT_TRUE(pFind->isEnabled());
}

// The tag that pairs with the one whose name holds the caret shows its name
// on the highlight colour, and follows the caret as it moves.
TEST_F(QuilletViewFrameTest, TheTagPairedWithTheOneAtTheCaretIsHighlighted)
{
    Show(BOOKS);
    QWidget* pViewport = Xml().GetWnd()->viewport();
    const QColor highlight = CDC::ToQColor(Xml().ColourOf(CI_MATCHING_TAG));
    // Reads a pixel near the top left corner of the character's cell, where the background shows,
    // and compares it with the highlight colour.
    const auto highlighted = [&](CPoint pos) {
        const CPoint pt = Xml().PosToPoint(pos);
        return pViewport->grab().toImage().pixelColor(pt.x + 1, pt.y + 1) == highlight;
    };
    struct Step {
        const char* what;
        const char* keys;
        CPoint caret;
        bool startShown, endShown; // the names of "<book" (3, 2) and "</book" (4, 4)
    };
    // Each step goes on from the caret of the one before. In the book tag the name covers columns
    // 3 to 6, so column 5 lights up the end tag, while column 8, in the id attribute, lights up
    // neither.
    const Step steps[] = {
        {"in the start tag's name", "Ctrl+Home Down Down Right Right Right Right", {4, 2}, false, true},
        {"in the end tag's name", "Down Down", {4, 4}, true, false},
        {"before a tag", "Up", {4, 3}, false, false},
        {"back in the start tag's name", "Up Right", {5, 2}, false, true},
        {"on an attribute", "Right Right Right", {8, 2}, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Press(step.keys);
        ASSERT_EQ(Xml().CaretPos(), step.caret);
        QApplication::processEvents();
        EXPECT_EQ(highlighted({3, 2}), step.startShown);
        EXPECT_EQ(highlighted({4, 4}), step.endShown);
        EXPECT_EQ(highlighted({7, 4}), step.endShown); // the name's last letter
    }
}

// Ctrl+M takes the caret to the same place in the partner's name and back;
// where there is none, the message pane says why.
TEST_F(QuilletViewFrameTest, CtrlMJumpsBetweenATagAndItsPartner)
{
    struct Case {
        const char* what;
        const char* text;
        const char* keys; // from the start of the text
        CPoint jumped;    // the caret's place after Ctrl+M
        const char* message;
    };
    // The offset within the name is kept: column 5 is two past the start of "book" at column 3, so
    // the jump ends at 4 + 2 = 6 in the end tag. In the third case the ">" in the value and the
    // end tag in the comment are passed over, and the real name starts at column 24.
    const Case cases[] = {
        {"to the end tag", BOOKS, "Down Down Right Right Right Right Right", {6, 4}, nullptr},
        {"to the start tag", "<a>\n  <b>x</b>\n</a>", "Down Down Right Right", {1, 0}, nullptr},
        {"past a comment and a value holding >", "<a t='>'><!-- </a> --></a>", "Right", {24, 0}, nullptr},
        {"not on a tag", BOOKS, "Down Down Down Right Right Right Right Right Right Right Right Right Right Right Right",
         {12, 3}, "The caret is not in the name of a tag."},
        {"unbalanced", "<a><b></a>", "Right", {1, 0}, "No tag matches this a tag."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.text);
        // A known text in the message pane shows that a jump that works leaves the message alone.
        m_frame.SetMessageText("before");
        Press("Ctrl+Home");
        Press(c.keys);
        const CPoint ptFrom = Xml().CaretPos();
        Press("Ctrl+M");
        EXPECT_EQ(Xml().CaretPos(), c.jumped);
        EXPECT_EQ(m_frame.GetMessageText(), c.message ? c.message : "before");
        // A second jump returns to the exact start; where the first one found no partner, the
        // caret just stays.
        Press("Ctrl+M");
        EXPECT_EQ(Xml().CaretPos(), c.message ? c.jumped : ptFrom);
    }
}

// The jump has no bound: a long one shows its progress, and Esc abandons it.
TEST_F(QuilletViewFrameTest, ALongJumpShowsItsProgressAndEscAbandonsIt)
{
    std::string strText = "<root>";
    // Builds at least 6 MiB of text in which each item also hides a "</root>" in a comment, so the
    // jump has to read through all of it to reach the real end tag.
    while (strText.size() < (6u << 20))
        strText += "\n  <item n=\"1\">text &amp; <!-- </root> --></item>";
    Show(strText + "\n</root>");
    // Without a delay the progress shows at once, so the test does not depend on the speed of the
    // machine.
    CTaskProgress::SetShowDelay(std::chrono::milliseconds(0));
    for (bool bEsc : {false, true}) {
        SCOPED_TRACE(bEsc ? "Esc" : "to the end");
        Press("Ctrl+Home Right");
        bool bShown = false;
        CTaskProgress::SetStepHook([&] {
            // The sleep is longer than one kSlice, so each step uses up its slice however fast the
            // machine is.
            std::this_thread::sleep_for(CPumpSlice::kSlice + std::chrono::milliseconds(2));
            for (QWidget* pWidget : QApplication::allWidgets())
                bShown = bShown || (pWidget->objectName() == QLatin1String("taskProgress") && pWidget->isVisible());
            // Esc is pressed only once the progress has been seen, so the jump is abandoned while
            // under way.
            if (bEsc && bShown)
                QTest::keyClick(XmlWidget(), Qt::Key_Escape);
        });
        Press("Ctrl+M");
        // The hook refers to bShown and bEsc, which end with this round of the loop, so it is
        // removed before they do.
        CTaskProgress::SetStepHook({});
        EXPECT_TRUE(bShown);
        // Abandoned, the jump leaves the caret where it was, in the start tag's name at (1, 0);
        // finished, it stands in the name of the end tag on the last line.
        EXPECT_EQ(Xml().CaretPos(), bEsc ? CPoint(1, 0) : CPoint(2, Xml().LineCount() - 1));
    }
    CTaskProgress::SetShowDelay(CTaskProgress::kShowAfter);
}

// Typing '/' after '<' completes the end tag of the innermost open element,
// undone with the '/'; XML > Close Tag Automatically turns that off, and the
// choice is kept in the settings.
TEST_F(QuilletViewFrameTest, SlashAfterLessThanClosesTheOpenElement)
{
    // A choice stored earlier would change the cases below; without an entry, closing is on.
    RemoveProfileEntry("Editor\\Tags", "CloseAutomatically");
    struct Case {
        const char* what;
        const char* text;
        const char* keys; // from the start of the text
        const char* expected;
        CPoint caret;
    };
    // Only elements still open at the caret count. In the second case b closes itself and c has
    // its end tag, so "</" becomes "</a>". In the sixth, the "/" goes in front of the existing
    // "b", and no name is added.
    const Case cases[] = {
        {"the open element", "<a><b>x<", "End", "<a><b>x</b>", {11, 0}},
        {"past a closed child", "<a>\n  <b/><c>x</c>\n  <", "Ctrl+End", "<a>\n  <b/><c>x</c>\n  </a>", {6, 2}},
        {"past a comment holding a start tag", "<a><!-- <b> --><", "End", "<a><!-- <b> --></a>", {19, 0}},
        {"not in a comment", "<a><!-- <", "End", "<a><!-- </", {10, 0}},
        {"nothing open", "<a></a><", "End", "<a></a></", {9, 0}},
        {"a start tag turned into an end tag", "<a><b>", "Right Right Right Right", "<a></b>", {5, 0}},
        {"not after a <", "<a>x", "End", "<a>x/", {5, 0}},
    };
    // Turns each "\n" into "\r\n", as the text of a new document is saved. The search goes on two
    // characters later, past the inserted pair; otherwise it would find the same "\n" for ever.
    const auto crlf = [](std::string str) {
        for (size_t i = str.find('\n'); i != std::string::npos; i = str.find('\n', i + 2))
            str.replace(i, 1, "\r\n");
        return str;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.text);
        Press("Ctrl+Home");
        Press(c.keys);
        Type("/");
        EXPECT_EQ(Text(), crlf(c.expected));
        EXPECT_EQ(Xml().CaretPos(), c.caret);
        // A single undo takes back the "/" together with the name and ">" that were added to it.
        Press("Ctrl+Z");
        EXPECT_EQ(Text(), crlf(c.text));
    }

    // The item of the XML menu, as the menu shows it when it opens.
    QAction* pItem = m_frame.FindMenuAction(ID_XML_CLOSE_TAGS);
    ASSERT_NE(pItem, nullptr);
    QMenu* pXmlMenu = nullptr;
    for (QObject* pObject : pItem->associatedObjects())
        if (auto* pMenu = qobject_cast<QMenu*>(pObject))
            pXmlMenu = pMenu;
    ASSERT_NE(pXmlMenu, nullptr);
    // Opens the menu first, as the check mark is set only when the menu is about to show.
    const auto checked = [&] {
        emit pXmlMenu->aboutToShow();
        return pItem->isChecked();
    };
    EXPECT_TRUE(checked());
    pItem->trigger();
    EXPECT_FALSE(checked());
    // The default given here is the opposite of the expected value, so a missing entry would fail
    // the test; the same holds for the check after the item is turned on again.
    EXPECT_EQ(GetProfileInt("Editor\\Tags", "CloseAutomatically", 1), 0);
    Show("<a><b>x<");
    Press("End");
    Type("/");
    EXPECT_EQ(Text(), "<a><b>x</");
    // A view that never saw the click also shows the item unchecked, so the choice does not belong
    // to the frame's view alone.
    CQuilletView other;
    other.GetWidget();
    CCmdUI state(ID_XML_CLOSE_TAGS, CCmdUI::MENU_ITEM);
    state.DoUpdate(&other);
    EXPECT_EQ(state.GetCheck(), 0);

    pItem->trigger();
    EXPECT_TRUE(checked());
    EXPECT_EQ(GetProfileInt("Editor\\Tags", "CloseAutomatically", 0), 1);
    // Removing the entry brings back the default for later tests that rely on automatic closing.
    RemoveProfileEntry("Editor\\Tags", "CloseAutomatically");
}

} // namespace
