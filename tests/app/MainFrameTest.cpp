/*
 * Checks the main window around the document: the recent-file list, the way commands are routed,
 * the texts of the message pane, the toolbar, the status bar and a dropped file. Each test calls
 * Start, acts through a command, a key or a Qt event made by hand, and reads the result from the
 * frame, its panes or the stored settings. Pane 0 is the tree and pane 1 the text, and which of
 * them is active decides what a command or an indicator sees. Indicators are read after
 * PumpMessages, so that pending updates have taken place.
 */
#include "AppFixture.h"

#include "framework/CCmdUI.h"
#include "framework/CSplitterWnd.h"
#include "framework/CStatusBar.h"
#include "framework/CToolBar.h"
#include "framework/CView.h"
#include "framework/Profile.h"
#include "platform/CFont.h"
#include "textview/CTextView.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTest>

namespace {

using MainFrameTest = AppTest;

TEST_F(MainFrameTest, OpenedFilesFillTheRecentFileListNewestFirst)
{
    Start();
    // Five files for a list of four: the oldest, 1.xml, drops out and 2.xml ends up as File4.
    for (const char* psz : {"1.xml", "2.xml", "3.xml", "4.xml", "5.xml"}) {
        WriteFile(Path(psz), "<a/>");
        ASSERT_NE(m_pApp->OpenDocumentFile(Path(psz)), nullptr);
    }
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), Path("5.xml"));
    EXPECT_EQ(GetProfileString("Recent File List", "File4"), Path("2.xml"));

    // The File menu lists them in place of the greyed "Recent File" item,
    // and choosing one opens it.
    QAction* pPlace = Frame()->FindMenuAction(ID_FILE_MRU_FILE1);
    // The menu is found through the placeholder action it holds, so the test does not depend on
    // the menu's title or place.
    auto* pFileMenu = qobject_cast<QMenu*>(pPlace->associatedObjects().first());
    emit pFileMenu->aboutToShow();
    EXPECT_FALSE(pPlace->isVisible());
    QStringList arrItems;
    for (QAction* pAction : pFileMenu->actions()) {
        // The list's items are known by their ID range. The placeholder is hidden by now, so the
        // visibility check keeps it from being counted.
        if (pAction->data().toUInt() >= ID_FILE_MRU_FIRST && pAction->data().toUInt() <= ID_FILE_MRU_LAST
            && pAction->isVisible())
            arrItems << pAction->text();
    }
    ASSERT_EQ(arrItems.size(), 4);
    EXPECT_EQ(arrItems[0].toStdString(), "&1 " + Path("5.xml"));
    // The list stands as 5, 4, 3, 2, so the first ID plus 3 is 2.xml. Opening it moves it to the
    // front.
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_MRU_FILE1 + 3));
    EXPECT_EQ(Doc()->GetPathName(), Path("2.xml"));
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), Path("2.xml"));
}

TEST_F(MainFrameTest, CommandsReachTheViewTheDocumentOrNobody)
{
    Start();
    Activate();
    // F6 is handled by the active view: the focus moves to the tree.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(Frame()->GetActiveView(), Pane(0));
    // The active view and the keyboard focus are separate states, and F6 has to move both.
    EXPECT_EQ(QApplication::focusWidget(), Pane(0)->GetWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(Frame()->GetActiveView(), Pane(1));

    // Save As is the document's, from either pane.
    m_arrFileNames = {Path("b.xml")};
    Frame()->SetActiveView(Pane(0));
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(Doc()->GetPathName(), Path("b.xml"));

    // Nobody handles Close: disabled, and nothing runs.
    CCmdUI state(ID_FILE_CLOSE, CCmdUI::MENU_ITEM);
    // DoUpdate looks for a handler of the command through the frame. With none found, the item is
    // disabled.
    state.DoUpdate(Frame());
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_FALSE(Frame()->ExecuteCommand(ID_FILE_CLOSE));
}

TEST_F(MainFrameTest, IdleTextIsThePathOrReady)
{
    Start();
    QStatusTipEvent prompt(QStringLiteral("Create a new document"));
    // Qt sends a status tip with an empty text when the mouse leaves an item, which brings back
    // the idle text.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(Frame(), &prompt);
    QApplication::sendEvent(Frame(), &leave);
    // The document has no path yet, so the idle text is "Ready". Once a.xml is open, the same
    // event brings back its path.
    EXPECT_EQ(Frame()->GetMessageText(), "Ready");

    WriteFile(Path("a.xml"), "<a/>");
    m_pApp->OpenDocumentFile(Path("a.xml"));
    QApplication::sendEvent(Frame(), &prompt);
    EXPECT_EQ(Frame()->GetMessageText(), "Create a new document");
    QApplication::sendEvent(Frame(), &leave);
    EXPECT_EQ(Frame()->GetMessageText(), Path("a.xml"));
}

TEST_F(MainFrameTest, ToolbarButtonShowsItsPromptWhileTheMouseIsOverIt)
{
    Start();
    CToolBar* pToolBar = Frame()->GetToolBar();
    // Item 0 is the New button, whose prompt is the text expected below.
    QWidget* pNewButton = pToolBar->widgetForAction(pToolBar->GetItemAction(0));
    ASSERT_NE(pNewButton, nullptr);
    // The event is sent straight to the button, so its position need not match a real mouse
    // pointer.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(pNewButton, &enter);
    EXPECT_EQ(Frame()->GetMessageText(), "Create a new document");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pNewButton, &leave);
    EXPECT_EQ(Frame()->GetMessageText(), "Ready");

    // A text a clicked command shows stays when the mouse leaves.
    QApplication::sendEvent(pNewButton, &enter);
    // The text changes while the mouse is still over the button, as it would on a click, so the
    // leave event must not put "Ready" in its place.
    Frame()->SetMessageText("/catalog/book");
    QApplication::sendEvent(pNewButton, &leave);
    EXPECT_EQ(Frame()->GetMessageText(), "/catalog/book");
}

TEST_F(MainFrameTest, ToolbarHasTwentyButtonsInSixGroups)
{
    Start();
    const CToolBar* pToolBar = Frame()->GetToolBar();
    std::vector<UINT> arrIDs;
    for (int i = 0; i < pToolBar->GetButtonCount(); ++i)
        arrIDs.push_back(pToolBar->GetItemID(i));
    // A 0 stands for a separator: five of them divide the 20 buttons into groups of 4, 3, 2, 4, 4
    // and 3. GetButtonCount includes the separators.
    const std::vector<UINT> arrExpected = {
        ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
        ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_FIND, ID_EDIT_REPEAT, ID_EDIT_FIND_PREVIOUS, ID_EDIT_REPLACE, 0,
        ID_EDIT_TOGGLE_BOOKMARK, ID_EDIT_NEXT_BOOKMARK, ID_EDIT_PREV_BOOKMARK, ID_EDIT_CLEAR_ALL_BOOKMARKS, 0,
        ID_XML_PARSE, ID_XML_FIND_IN_TREE, ID_XML_VALIDATE};
    EXPECT_EQ(arrIDs, arrExpected);
    for (int i = 0; i < pToolBar->GetButtonCount(); ++i) {
        if (pToolBar->GetItemID(i) == 0)
            continue;
        SCOPED_TRACE(pToolBar->GetItemID(i));
        EXPECT_FALSE(pToolBar->GetItemAction(i)->icon().isNull());
        EXPECT_FALSE(pToolBar->GetItemAction(i)->toolTip().isEmpty());
    }
}

// The encoding's pane stands beside the line end's.
TEST_F(MainFrameTest, StatusBarHasNinePanesSizedByTheirTexts)
{
    Start();
    const CStatusBar* pStatus = Frame()->GetStatusBar();
    const std::vector<UINT> arrExpected = {0, 37903, 37902, 37904, 59140, 37901, 59137, 59138, 59139};
    std::vector<UINT> arrIDs;
    for (int i = 0; i < pStatus->GetCount(); ++i)
        arrIDs.push_back(pStatus->GetItemID(i));
    EXPECT_EQ(arrIDs, arrExpected);
    // "============" > "========" = "========" > "OVR" < "Read-only"
    EXPECT_GT(pStatus->GetPaneWidth(1), pStatus->GetPaneWidth(2));
    // The widths depend on the font, so they are compared with each other and not with fixed
    // numbers.
    EXPECT_EQ(pStatus->GetPaneWidth(2), pStatus->GetPaneWidth(3));
    EXPECT_GT(pStatus->GetPaneWidth(3), pStatus->GetPaneWidth(4));
    EXPECT_GT(pStatus->GetPaneWidth(5), pStatus->GetPaneWidth(4));
}

// libxml2's message for a bad UTF-8 byte holds a line break.
TEST_F(MainFrameTest, ALongOrBrokenReportStaysOnOneLineWithItsEndInView)
{
    Start();
    Activate();
    QApplication::processEvents();
    const CStatusBar* pStatus = Frame()->GetStatusBar();
    // A pane's label is found by its ID as the object name. Pane 0 shows the message text.
    auto* pPane = pStatus->findChild<QLabel*>(QStringLiteral("0"));
    ASSERT_NE(pPane, nullptr);
    // Taken before there is any report, so that a label grown to two lines would show as a taller
    // bar.
    const int nHeight = pStatus->height();
    // In the second line "<a>" fills columns 1 to 3, so the first bad byte stands at column 4, as
    // the report's end must say.
    WriteFile(Path("bad.xml"), "<r>\n<a>\xFF\xFE</a>\n</r>\n");
    // The file is opened again at each width, so the report has to be fitted to two different pane
    // widths.
    for (int nWidth : {900, 1100}) {
        SCOPED_TRACE(nWidth);
        Frame()->resize(nWidth, 640);
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("bad.xml")), nullptr);
        QApplication::processEvents();
        const std::string strReport = Frame()->GetMessageText();
        // If the report held no line break, the check that the pane shows none would prove
        // nothing.
        ASSERT_NE(strReport.find('\n'), std::string::npos) << "the report itself keeps libxml2's text";
        const QString strShown = pPane->text();
        EXPECT_FALSE(strShown.contains('\n'));
        EXPECT_TRUE(strShown.startsWith("Fatal XML error: ")) << strShown.toStdString();
        EXPECT_TRUE(strShown.endsWith(" Line 2, Column 4")) << strShown.toStdString();
        EXPECT_LE(pPane->fontMetrics().horizontalAdvance(strShown), pPane->contentsRect().width());
        // The tooltip keeps the full report, including the part the pane leaves out.
        EXPECT_EQ(pPane->toolTip().toStdString(), strReport);
        EXPECT_EQ(pStatus->height(), nHeight);
    }
    // U+2026 is the ellipsis. The start and the end of the report were both found above, so the
    // cut lies between them. The text checked is that of the wider window, 1100.
    EXPECT_TRUE(pPane->text().contains(QChar(0x2026))) << "elided in the middle";
}

TEST_F(MainFrameTest, ModifiedPaneFollowsTheDocument)
{
    Start();
    PumpMessages();
    EXPECT_EQ(StatusPane(ID_INDICATOR_READ), "");
    Type("x");
    PumpMessages();
    EXPECT_EQ(StatusPane(ID_INDICATOR_READ), "Modified");
    Frame()->SetActiveView(Pane(0)); // the tree pane serves no indicator
    PumpMessages();
    EXPECT_EQ(StatusPane(ID_INDICATOR_READ), "");
}

TEST_F(MainFrameTest, ViewMenuHidesAndShowsTheBars)
{
    Start();
    for (UINT nID : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        SCOPED_TRACE(nID);
        // The two bars have different pointer types, so one is cast to QWidget* to give the
        // conditional expression a common type.
        QWidget* pBar = nID == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(Frame()->GetToolBar())
                                               : Frame()->GetStatusBar();
        EXPECT_TRUE(Frame()->ExecuteCommand(nID));
        // isHidden tells whether the bar itself was hidden. isVisible would also depend on the
        // window around it.
        EXPECT_TRUE(pBar->isHidden());
        EXPECT_TRUE(Frame()->ExecuteCommand(nID));
        EXPECT_FALSE(pBar->isHidden());
    }
}

// The text starts with the line numbers and the font last chosen, and the
// View menu changes them while the tree has the focus too.
TEST_F(MainFrameTest, TheTextPaneKeepsItsLineNumbersAndFontFromTheSettings)
{
    // The settings are written before Start, so that they are there when the text view is created.
    WriteProfileInt("Editor\\View", "LineNumbers", 1);
    WriteProfileString("Editor\\View", "FontFace", "DejaVu Sans Mono");
    WriteProfileInt("Editor\\View", "FontHeight", 21);
    Start();
    auto* pText = dynamic_cast<CTextView*>(Pane(1));
    ASSERT_NE(pText, nullptr);
    EXPECT_TRUE(pText->HasLineNumbers());
    LOGFONT lf;
    pText->FontVariant(false, false)->GetLogFont(lf);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans Mono");
    // In a LOGFONT a negative lfHeight gives the height of the characters and not of the cell, so
    // the stored 21 comes back as -21.
    EXPECT_EQ(lf.lfHeight, -21);

    Frame()->SetActiveView(Pane(0));
    CCmdUI state(ID_VIEW_LINE_NUMBERS, CCmdUI::MENU_ITEM);
    state.DoUpdate(Frame());
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_EQ(state.GetCheck(), 1);
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_VIEW_LINE_NUMBERS));
    EXPECT_FALSE(pText->HasLineNumbers());
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_VIEW_ZOOM_IN));
    pText->FontVariant(false, false)->GetLogFont(lf);
    // One zoom step makes the font one unit larger, from 21 to 22, and the sign stays negative.
    EXPECT_EQ(lf.lfHeight, -22);
    // Both commands changed the text pane without making it the active view.
    EXPECT_EQ(Frame()->GetActiveView(), Pane(0));
}

TEST_F(MainFrameTest, DroppedFileOpensAfterTheSavePrompt)
{
    Start();
    Type("x");
    WriteFile(Path("dropped.xml"), "<dropped/>");
    // Dropped on the text pane, which takes only text, the file still opens.
    EXPECT_TRUE(DropFileOnText(Path("dropped.xml")));
    // The answer can be queued after the drop because the open, and with it the save prompt, runs
    // only once the event loop gets its turn below.
    m_arrAnswers = {IDNO};
    QCoreApplication::processEvents();
    EXPECT_EQ(m_arrMessages, std::vector<std::string>{"Save changes to Untitled?"});
    EXPECT_EQ(Doc()->GetPathName(), Path("dropped.xml"));
    EXPECT_EQ(Text(), "<dropped/>");
}

} // namespace
