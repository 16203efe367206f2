#include "AppFixture.h"

#include "../xml/ParsedDocFixture.h"
#include "base/CPumpSlice.h"
#include "framework/CStatusBar.h"
#include "framework/CTaskProgress.h"
#include "framework/CView.h"
#include "res/ResourceIds.h"
#include "textview/CTextView.h"
#include "xmlui/CLeftView.h"

#include <QApplication>
#include <QLabel>
#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Opens and parses with their progress shown at once, each step a turn of
// the event loop, and a test's action at every step.
class OpenProgressTest : public AppTest {
protected:
    OpenProgressTest()
    {
        // Without a delay the display is there from the start, however fast the machine gets
        // through the work.
        CTaskProgress::SetShowDelay(std::chrono::milliseconds(0));
        WriteFile(Path("first.xml"), "<first a=\"1\">\n  <b/>\n</first>\n");
        std::string strLong = "<root>\n";
        for (int i = 0; i < 12000; ++i)
            strLong += "  <item n=\"" + std::to_string(i) + "\">text of the item</item>\n";
        WriteFile(Path("long.xml"), strLong + "</root>\n");
    }
    // Restores the normal delay and removes the hook, which would otherwise carry over into the
    // tests that follow.
    ~OpenProgressTest() override
    {
        CTaskProgress::SetShowDelay(CTaskProgress::kShowAfter);
        CTaskProgress::SetStepHook({});
    }

    static void OnEachStep(std::function<void()> fnAct)
    {
        CTaskProgress::SetStepHook([fnAct] {
            std::this_thread::sleep_for(CPumpSlice::kSlice + std::chrono::milliseconds(2));
            fnAct();
        });
    }
    static QWidget* Display()
    {
        for (QWidget* pWidget : QApplication::allWidgets()) {
            if (pWidget->objectName() == QLatin1String("taskProgress"))
                return pWidget;
        }
        return nullptr;
    }
    static int Percent() { return Display() ? Display()->findChild<QProgressBar*>()->value() : -1; }
    // The text shown with the percentage, without it.
    static std::string Label()
    {
        const QString strText = Display()->findChild<QProgressBar*>()->text();
        return strText.left(strText.lastIndexOf(QLatin1Char(' '))).toStdString();
    }
    static void ClickCancel()
    {
        QTest::mouseClick(Display()->findChild<QAbstractButton*>(QStringLiteral("taskCancel")), Qt::LeftButton);
    }
    QWidget* TextWidget() const { return Pane(1)->GetWidget(); }
    CLeftView* TreePane() const { return static_cast<CLeftView*>(Pane(0)); }
    CTextView* TextView() const { return static_cast<CTextView*>(Pane(1)); }
    // The open of long.xml is reading its tree, its progress shown.
    static bool InTreeOfLong() { return Display() && Label() == "Reading the tree of long.xml"; }
    // As the window system delivers a key: to the window, shortcuts first.
    void Key(Qt::Key nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(Frame()->windowHandle(), nKey, modifiers);
    }
    void Keys(const char* pszText) const
    {
        for (; *pszText; ++pszText)
            QTest::keyClick(Frame()->windowHandle(), *pszText);
    }
};

// Reading the file is abandoned whole: the document stays as it was. Once
// the text is in, the tree is read with a progress of its own, also in the
// tree pane; abandoning it keeps the new text and the part of the tree read.
TEST_F(OpenProgressTest, OpenShowsItsProgressAndEscOrCancelStopsItWhereItIs)
{
    enum Action { NONE, ESC, CANCEL };
    struct Case {
        const char* pszName;
        bool bInTree;
        Action action;
    };
    const Case cases[] = {
        {"not cancelled", true, NONE},
        {"Esc while reading", false, ESC},
        {"Cancel while reading", false, CANCEL},
        {"Esc while reading the tree", true, ESC},
        {"Cancel while reading the tree", true, CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_pApp.reset();
        CTaskProgress::SetStepHook({});
        Start({Path("first.xml")});
        const std::string strTree = DumpTree(Doc()->ElementTree());
        std::string strLabel;
        std::string strPane;
        bool bInStatusBar = false;
        bool bActed = false;
        int nLastPercent = -1;
        OnEachStep([&] {
            if (bActed || !Display() || (Label() == "Reading the tree of long.xml") != c.bInTree)
                return;
            nLastPercent = Percent();
            strLabel = Label();
            strPane = TreePane()->StateText();
            bInStatusBar = Display()->parentWidget() == static_cast<QWidget*>(Frame()->GetStatusBar());
            if (c.action == NONE)
                return;
            bActed = true;
            if (c.action == ESC)
                QTest::keyClick(TextWidget(), Qt::Key_Escape);
            else
                ClickCancel();
        });
        const bool bOpened = m_pApp->OpenDocumentFile(Path("long.xml")) != nullptr;
        CTaskProgress::SetStepHook({});
        QApplication::processEvents();

        EXPECT_EQ(strLabel, c.bInTree ? "Reading the tree of long.xml" : "Opening long.xml");
        EXPECT_TRUE(bInStatusBar);
        EXPECT_EQ(Display(), nullptr);
        EXPECT_TRUE(m_arrMessages.empty());
        EXPECT_FALSE(Doc()->IsModified());
        if (c.action == NONE) {
            EXPECT_TRUE(bOpened);
            EXPECT_GT(nLastPercent, 90);
            EXPECT_EQ(strPane.rfind("Reading the tree\u2026 ", 0), 0u) << strPane;
            EXPECT_EQ(strPane.back(), '%');
            EXPECT_EQ(TreePane()->StateText(), "");
            EXPECT_EQ(Doc()->GetPathName(), Path("long.xml"));
            EXPECT_EQ(Doc()->ElementTree().GetCount(), 24001u);
            continue;
        }
        EXPECT_TRUE(bActed);
        if (!c.bInTree) {
            EXPECT_FALSE(bOpened);
            EXPECT_EQ(Doc()->GetPathName(), Path("first.xml"));
            EXPECT_EQ(Text(), ReadFile(Path("first.xml")));
            EXPECT_EQ(DumpTree(Doc()->ElementTree()), strTree);
            continue;
        }
        EXPECT_TRUE(bOpened);
        EXPECT_EQ(Doc()->GetPathName(), Path("long.xml"));
        EXPECT_EQ(Text(), ReadFile(Path("long.xml")));
        const size_t nKept = Doc()->ElementTree().GetCount();
        ASSERT_GT(nKept, 0u);
        EXPECT_LT(nKept, 24001u);
        const std::string strLastLine = std::to_string(Doc()->ElementTree().GetItemData(static_cast<HTREEITEM>(nKept)));
        EXPECT_EQ(TreePane()->StateText(), "Partial tree: reading stopped at line " + strLastLine);
        // The pane shows the part read, under its note.
        ASSERT_EQ(TreePane()->model()->rowCount(), 1);
        const QLabel* pNote = TreePane()->findChild<QLabel*>(QStringLiteral("treeState"));
        ASSERT_TRUE(pNote && pNote->isVisible());
        EXPECT_GT(TreePane()->viewport()->geometry().top(), pNote->geometry().bottom());
        EXPECT_EQ(StatusPane(ID_SEPARATOR), "Parse cancelled: the tree ends at line " + strLastLine);
        EXPECT_FALSE(Doc()->IsTextParsed()) << "Align would skip its parse";
    }
}

// The progress sits beside the panes without making the status bar taller
// or taking more width than it needs from the message pane.
TEST_F(OpenProgressTest, ProgressKeepsTheStatusBarHeightAndTheMessageInView)
{
    Start({Path("first.xml")});
    Frame()->resize(1300, 500); // room for the message beside all the panes
    const std::string strMessage = "/home/someone/documents/orders/2026/december/first-quarter.xml";
    Frame()->SetMessageText(strMessage);
    QApplication::processEvents();
    CStatusBar* pStatusBar = Frame()->GetStatusBar();
    QLabel* pMessagePane = pStatusBar->findChild<QLabel*>(QString::number(ID_SEPARATOR));
    ASSERT_NE(pMessagePane, nullptr);
    const int nHeight = pStatusBar->height();
    int nSteps = 0;
    int nHeightDuring = 0;
    int nMessageWidthDuring = 0;
    int nDisplayWidth = 0;
    int nDisplayWants = 0;
    QString strShownDuring;
    OnEachStep([&] {
        if (!Display() || ++nSteps != 3)
            return;
        nHeightDuring = pStatusBar->height();
        nMessageWidthDuring = pMessagePane->width();
        nDisplayWidth = Display()->width();
        nDisplayWants = Display()->sizeHint().width();
        strShownDuring = pMessagePane->text();
    });
    ASSERT_TRUE(m_pApp->OpenDocumentFile(Path("long.xml")));
    CTaskProgress::SetStepHook({});
    ASSERT_GE(nSteps, 3);
    EXPECT_EQ(nDisplayWidth, nDisplayWants);
    EXPECT_EQ(nHeightDuring, nHeight);
    EXPECT_EQ(strShownDuring.toStdString(), strMessage);
    EXPECT_GE(nMessageWidthDuring, pMessagePane->fontMetrics().horizontalAdvance(strShownDuring));
}

// Before the main window shows, the progress has a window of its own; Esc
// there leaves an empty document. The window shows with the text before
// its tree is read; Esc then keeps the text.
TEST_F(OpenProgressTest, EscAtStartUpLeavesAnEmptyDocumentOrTheTextWithAPartialTree)
{
    for (const bool bInTree : {false, true}) {
        SCOPED_TRACE(bInTree ? "reading the tree" : "reading the file");
        m_pApp.reset();
        bool bOwnWindow = false;
        bool bFrameShown = !bInTree;
        std::string strShown;
        OnEachStep([&] {
            if (!Display() || (Label() == "Reading the tree of long.xml") != bInTree)
                return;
            bOwnWindow = Display()->isWindow() && Display()->isVisible();
            bFrameShown = Frame()->isVisible();
            strShown = Text();
            QTest::keyClick(bOwnWindow ? Display() : TextWidget(), Qt::Key_Escape);
        });
        Start({Path("long.xml")});
        CTaskProgress::SetStepHook({});
        QApplication::processEvents();

        EXPECT_EQ(bOwnWindow, !bInTree);
        EXPECT_EQ(bFrameShown, bInTree);
        EXPECT_TRUE(Frame()->isVisible());
        EXPECT_TRUE(m_arrMessages.empty());
        if (!bInTree) {
            EXPECT_TRUE(Doc()->GetPathName().empty());
            EXPECT_EQ(Text(), "");
            EXPECT_EQ(Doc()->ElementTree().GetCount(), 0u);
            continue;
        }
        EXPECT_EQ(strShown, ReadFile(Path("long.xml")));
        EXPECT_EQ(Doc()->GetPathName(), Path("long.xml"));
        EXPECT_EQ(Text(), ReadFile(Path("long.xml")));
        EXPECT_LT(Doc()->ElementTree().GetCount(), 24001u);
        EXPECT_EQ(TreePane()->StateText().rfind("Partial tree: ", 0), 0u);
    }
}

// A cancelled Parse Document keeps the part of the tree it read, as a parse
// stopped by an error does, but reports nothing; keys typed during a parse
// reach the text after it.
TEST_F(OpenProgressTest, ParseDocumentCancelledKeepsWhatItReadAndTypedKeysWait)
{
    Start({Path("long.xml")});
    QApplication::processEvents();
    const std::string strOpened = DumpTree(Doc()->ElementTree());
    int nLine = 0;
    int nChar = 0;
    // A new element, and a second top-level element at the end: an error.
    ASSERT_TRUE(Doc()->TextBuffer().InsertString(nullptr, 1, 0, "<new/>", nLine, nChar, EA_TYPING));
    const int nLast = Doc()->TextBuffer().LineCount() - 1;
    ASSERT_TRUE(Doc()->TextBuffer().InsertString(nullptr, nLast, 0, "<extra/>", nLine, nChar, EA_TYPING));
    const std::string strMessage = StatusPane(ID_SEPARATOR);

    bool bActed = false;
    std::string strLabel;
    size_t nItemsWhileParsing = 1;
    OnEachStep([&] {
        if (bActed || Percent() <= 0)
            return;
        bActed = true;
        strLabel = Label();
        nItemsWhileParsing = Doc()->ElementTree().GetCount();
        QTest::keyClick(TextWidget(), Qt::Key_Escape);
    });
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_PARSE));
    QApplication::processEvents();
    EXPECT_TRUE(bActed);
    EXPECT_EQ(strLabel, "Parsing long.xml");
    EXPECT_EQ(nItemsWhileParsing, 0u);
    const std::string strCancelled = DumpTree(Doc()->ElementTree());
    int nDepth = 0;
    ASSERT_TRUE(Doc()->LineDepthMap().Lookup(3, nDepth));
    EXPECT_EQ(nDepth, 1);
    // The status bar says the tree is partial, and where it ends.
    const size_t nKept = Doc()->ElementTree().GetCount();
    ASSERT_GT(nKept, 0u);
    const int nLastLine = Doc()->ElementTree().GetItemData(static_cast<HTREEITEM>(nKept));
    EXPECT_GT(nLastLine, 1);
    EXPECT_LT(nLastLine, Doc()->TextBuffer().LineCount());
    EXPECT_NE(StatusPane(ID_SEPARATOR), strMessage);
    EXPECT_EQ(StatusPane(ID_SEPARATOR), "Parse cancelled: the tree ends at line " + std::to_string(nLastLine));

    // Typed during the parse: held, then typed where the caret is.
    const std::string strBefore = Text();
    std::string strDuring;
    int nSteps = 0;
    OnEachStep([&] {
        if (++nSteps == 2)
            QTest::keyClicks(TextWidget(), "zq");
        strDuring = Text();
    });
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_PARSE));
    CTaskProgress::SetStepHook({});
    EXPECT_EQ(strDuring, strBefore);
    QApplication::processEvents();
    EXPECT_EQ(Text(), "zq" + strBefore);
    const std::string strParsed = DumpTree(Doc()->ElementTree());
    EXPECT_NE(strParsed, strOpened);
    EXPECT_NE(StatusPane(ID_SEPARATOR).find("Extra content"), std::string::npos);
    // The cancelled parse kept the first items of the same text, no more.
    EXPECT_FALSE(strCancelled.empty());
    EXPECT_LT(strCancelled.size(), strParsed.size());
    EXPECT_EQ(strParsed.compare(0, strCancelled.size(), strCancelled), 0);
}

// Frame shortcuts typed while a parse holds the input run their commands
// after it, as if typed then: through the window, as the window system
// delivers them.
TEST_F(OpenProgressTest, ShortcutsTypedDuringAParseRunTheirCommandsAfterIt)
{
    struct Key {
        Qt::Key nKey;
        Qt::KeyboardModifiers modifiers;
    };
    const struct {
        const char* pszName;
        std::vector<Key> arrKeys;
    } cases[] = {
        {"Ctrl+S", {{Qt::Key_S, Qt::ControlModifier}}},
        {"File menu, Save", {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_S, Qt::NoModifier}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_pApp.reset();
        WriteFile(Path("edited.xml"), ReadFile(Path("long.xml")));
        Start({Path("edited.xml")});
        Activate();
        QApplication::processEvents();
        int nLine = 0;
        int nChar = 0;
        ASSERT_TRUE(Doc()->TextBuffer().InsertString(nullptr, 1, 0, "<new/>", nLine, nChar, EA_TYPING));
        const std::string strEdited = Text();
        std::string strOnDiskDuring;
        int nSteps = 0;
        OnEachStep([&] {
            if (++nSteps == 2) {
                for (const Key& key : c.arrKeys)
                    QTest::keyClick(Frame()->windowHandle(), key.nKey, key.modifiers);
            }
            strOnDiskDuring = ReadFile(Path("edited.xml"));
        });
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_PARSE));
        CTaskProgress::SetStepHook({});
        EXPECT_TRUE(strOnDiskDuring == ReadFile(Path("long.xml"))) << "saved during the parse";
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(Text() == strEdited) << "a key reached the text";
        EXPECT_TRUE(ReadFile(Path("edited.xml")) == strEdited) << "not saved";
        EXPECT_FALSE(Doc()->IsModified());
    }
}

// While the tree of an open is read, the user moves about, selects, finds
// and copies at once; an edit waits, and so does everything after it, so
// that it all happens in order once the tree is complete, or once Esc has
// abandoned it.
TEST_F(OpenProgressTest, WhileTheTreeIsReadTheTextIsReadAtOnceAndEditsWaitInOrder)
{
    for (const bool bEsc : {false, true}) {
        SCOPED_TRACE(bEsc ? "Esc after the edits" : "the tree read to its end");
        m_pApp.reset();
        CTaskProgress::SetStepHook({});
        Start({Path("first.xml")});
        Activate();
        const std::string strLong = ReadFile(Path("long.xml"));
        const int nLastLine = 12002;
        CPromptHookScope findDialog({nullptr, nullptr, [](QDialog& dlg) {
                                         dlg.show();
                                         dlg.findChild<QLineEdit*>(QString::number(IDC_FIND_WHAT))
                                             ->setText(QStringLiteral("n=\"11990\""));
                                         QTest::mouseClick(dlg.findChild<QAbstractButton*>(QString::number(IDOK)),
                                                           Qt::LeftButton);
                                         dlg.reject();
                                         return 0;
                                     },
                                     nullptr});
        int nStep = 0;
        CPoint ptFound, ptFoundEnd, ptMoved, ptAfterEdits;
        std::string strCopied, strDuringEdits;
        bool bTextShown = false;
        OnEachStep([&] {
            if (!InTreeOfLong() || nStep > 3)
                return;
            switch (++nStep) {
            case 1:
                bTextShown = Text() == strLong;
                Key(Qt::Key_F, Qt::ControlModifier);
                TextView()->SelectionBounds(ptFound, ptFoundEnd);
                Key(Qt::Key_End, Qt::ControlModifier);
                Key(Qt::Key_Up);
                Key(Qt::Key_End, Qt::ShiftModifier);
                Key(Qt::Key_C, Qt::ControlModifier);
                strCopied = QApplication::clipboard()->text().toStdString();
                Key(Qt::Key_End);
                ptMoved = TextView()->CaretPos();
                break;
            case 2:
                Keys("zq");
                Key(Qt::Key_Home);
                Keys("w");
                Key(Qt::Key_V, Qt::ControlModifier);
                break;
            case 3:
                strDuringEdits = Text();
                ptAfterEdits = TextView()->CaretPos();
                if (bEsc)
                    Key(Qt::Key_Escape);
                break;
            }
        });
        ASSERT_TRUE(m_pApp->OpenDocumentFile(Path("long.xml")));
        CTaskProgress::SetStepHook({});
        QApplication::processEvents();

        ASSERT_EQ(nStep, bEsc ? 3 : 4) << "the tree was read too soon";
        EXPECT_TRUE(bTextShown);
        EXPECT_EQ(ptFound, CPoint(8, 11991));
        EXPECT_EQ(ptFoundEnd, CPoint(17, 11991));
        EXPECT_EQ(strCopied, "</root>");
        EXPECT_EQ(ptMoved, CPoint(7, nLastLine - 1));
        EXPECT_TRUE(strDuringEdits == strLong) << "edited while the tree was read";
        EXPECT_EQ(ptAfterEdits, ptMoved);
        const CTextBuffer& text = Doc()->TextBuffer();
        EXPECT_EQ(std::string(text.LineChars(nLastLine - 1), text.LineLength(nLastLine - 1)), "w</root></root>zq");
        EXPECT_EQ(Doc()->ElementTree().GetCount() < 24001u, bEsc);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(m_arrMessages.empty());
    }
}

// A second open, of any kind, abandons the reading of the first one's tree
// and then takes place as usual.
TEST_F(OpenProgressTest, ASecondOpenWhileTheTreeIsReadAbandonsItFirst)
{
    const struct {
        const char* pszName;
        std::function<void()> fnOpen;
        bool bNew;
    } cases[] = {
        {"File > Open", [this] { m_pApp->OpenDocumentFile(Path("first.xml")); }, false},
        {"a file dropped", [this] { EXPECT_TRUE(DropFileOnText(Path("first.xml"))); }, false},
        {"File > New", [this] { Key(Qt::Key_N, Qt::ControlModifier); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_pApp.reset();
        CTaskProgress::SetStepHook({});
        Start({Path("first.xml")});
        Activate();
        const std::string strFirstTree = DumpTree(Doc()->ElementTree());
        bool bActed = false;
        OnEachStep([&] {
            if (bActed || !InTreeOfLong())
                return;
            bActed = true;
            c.fnOpen();
        });
        EXPECT_TRUE(m_pApp->OpenDocumentFile(Path("long.xml")));
        CTaskProgress::SetStepHook({});
        EXPECT_LT(Doc()->ElementTree().GetCount(), 24001u) << "not abandoned";
        QApplication::processEvents();
        QApplication::processEvents();

        EXPECT_TRUE(bActed);
        EXPECT_TRUE(m_arrMessages.empty());
        EXPECT_EQ(TreePane()->StateText(), "");
        EXPECT_FALSE(Doc()->IsModified());
        if (c.bNew) {
            EXPECT_TRUE(Doc()->GetPathName().empty());
            EXPECT_EQ(Text(), "");
            continue;
        }
        EXPECT_EQ(Doc()->GetPathName(), Path("first.xml"));
        EXPECT_EQ(Text(), ReadFile(Path("first.xml")));
        EXPECT_EQ(DumpTree(Doc()->ElementTree()), strFirstTree);
    }
}

// A malformed file shows its text first; its first fatal error is shown
// once the tree has been read up to it, as for any parse.
TEST_F(OpenProgressTest, AFileWhoseParseFailsShowsItsTextThenItsError)
{
    std::string strBad = ReadFile(Path("long.xml"));
    strBad.replace(strBad.rfind("</root>"), 7, "</rot>");
    WriteFile(Path("long.xml"), strBad);
    Start({Path("first.xml")});
    Activate();
    bool bShownFirst = false;
    OnEachStep([&] { bShownFirst = bShownFirst || (InTreeOfLong() && Text() == strBad && Frame()->isVisible()); });
    EXPECT_TRUE(m_pApp->OpenDocumentFile(Path("long.xml")));
    CTaskProgress::SetStepHook({});
    QApplication::processEvents();

    EXPECT_TRUE(bShownFirst);
    EXPECT_EQ(StatusPane(ID_SEPARATOR).rfind("Fatal XML error: ", 0), 0u) << StatusPane(ID_SEPARATOR);
    EXPECT_NE(StatusPane(ID_SEPARATOR).find("Line 12002, Column"), std::string::npos) << StatusPane(ID_SEPARATOR);
    CPoint ptLow, ptHigh;
    TextView()->SelectionBounds(ptLow, ptHigh);
    EXPECT_EQ(ptLow, CPoint(0, 12001));
    EXPECT_EQ(ptHigh, CPoint(6, 12001));
    EXPECT_EQ(Doc()->ElementTree().GetCount(), 24001u);
    EXPECT_EQ(TreePane()->StateText(), "");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_arrMessages.empty());
}

// The tree and the depth map an open reads in turns, with the text on
// screen, are the ones Parse Document reads of the same text, and the
// trees recorded for the test files.
TEST_F(OpenProgressTest, TheTreeReadAfterTheTextIsTheTreeOfAParse)
{
    Start();
    OnEachStep([] {});
    for (const char* pszName : {"pom", "feed", "drawing", "settings", "long"}) {
        SCOPED_TRACE(pszName);
        const std::string strBase = std::string(QUILLET_TEST_DATA) + "/xml/" + pszName;
        const bool bRecorded = std::string(pszName) != "long";
        ASSERT_TRUE(m_pApp->OpenDocumentFile(bRecorded ? strBase + ".xml" : Path("long.xml")));
        const std::string strOpened = DumpTree(Doc()->ElementTree());
        const std::vector<int> arrOpened = Depths(Doc()->LineDepthMap(), Doc()->TextBuffer().LineCount());
        if (bRecorded) {
            std::ifstream recorded(strBase + ".tree");
            std::stringstream strRecorded;
            strRecorded << recorded.rdbuf();
            EXPECT_EQ(strOpened, strRecorded.str());
        }
        ASSERT_TRUE(Frame()->ExecuteCommand(ID_XML_PARSE));
        EXPECT_EQ(strOpened, DumpTree(Doc()->ElementTree()));
        EXPECT_EQ(arrOpened, Depths(Doc()->LineDepthMap(), Doc()->TextBuffer().LineCount()));
        EXPECT_EQ(static_cast<int>(arrOpened.size()), Doc()->TextBuffer().LineCount());
    }
    CTaskProgress::SetStepHook({});
}

} // namespace
