#include "AppFixture.h"

#include "../xml/ParsedDocFixture.h"
#include "base/CPumpSlice.h"
#include "framework/CStatusBar.h"
#include "framework/CTaskProgress.h"
#include "framework/CView.h"
#include "res/ResourceIds.h"
#include "xmlui/CLeftView.h"

#include <QApplication>
#include <QLabel>
#include <QAbstractButton>
#include <QProgressBar>
#include <QTest>

#include <functional>
#include <string>
#include <thread>

namespace {

// Opens and parses with their progress shown at once, each step a turn of
// the event loop, and a test's action at every step.
class OpenProgressTest : public AppTest {
protected:
    OpenProgressTest()
    {
        CTaskProgress::SetShowDelay(std::chrono::milliseconds(0));
        WriteFile(Path("first.xml"), "<first a=\"1\">\n  <b/>\n</first>\n");
        std::string strLong = "<root>\n";
        for (int i = 0; i < 12000; ++i)
            strLong += "  <item n=\"" + std::to_string(i) + "\">text of the item</item>\n";
        WriteFile(Path("long.xml"), strLong + "</root>\n");
    }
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
        EXPECT_EQ(StatusPane(ID_SEPARATOR), "Parse cancelled: the tree ends at line " + strLastLine);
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

} // namespace
