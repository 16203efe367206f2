/*
 * Runs XPath queries through the query bar as a user would, by shortcut, typing and Enter, and
 * reads the answer from the results pane: its rows, its title and the status bar message. Query()
 * does the whole round, and most tests are one or more calls of it followed by checks. Tests that
 * change the bar's limits open it by command first, since the bar has to exist before it can be
 * set up. The query history is kept in the profile and the progress settings are static, so both
 * are put back for the tests that follow.
 */
#include "ResultsFrameFixture.h"

#include "framework/Profile.h"
#include "xmlui/CLeftView.h"
#include "xmlui/CXPathBar.h"

#include "base/CPumpSlice.h"
#include "framework/CTaskProgress.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>

namespace {

// The default namespace matters: an unprefixed name in XPath 1.0 matches only elements in no
// namespace, so the queries reach these through the prefix _, which the bar binds to urn:c.
const char* const TEXT = "<catalog xmlns=\"urn:c\">\n"      // line 1
                         "  <book id=\"b1\">\n"              // line 2
                         "    <title>First</title>\n"        // line 3
                         "  </book>\n"                       // line 4
                         "  <book id=\"b2\" lang=\"de\">\n"  // line 5
                         "    <title>Second</title>\n"       // line 6
                         "  </book>\n"                       // line 7
                         "</catalog>";                       // line 8

void ClearHistory()
{
    RemoveProfileEntry("XPath", "History");
}

class XPathBarTest : public ResultsFrameTest {
protected:
    void SetUp() override
    {
        // The history is cleared before the frame opens, so the field starts empty with no query
        // from an earlier run.
        ClearHistory();
        OpenFrame(TEXT);
    }
    void TearDown() override { ClearHistory(); }

    CLeftView& Tree() const { return *static_cast<CLeftView*>(m_frame.GetSplitter()->GetPane(0)); }
    // Needs a bar: Query() checks the pointer after the shortcut and before it first uses this.
    QLineEdit& Field() const { return *m_frame.GetXPathBar()->GetField()->lineEdit(); }

    // Ctrl+Shift+X in the text, the query typed, Enter.
    void Query(const char* pszQuery)
    {
        Xml().GetWidget()->setFocus();
        QTest::keyClick(Xml().GetWidget(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_NE(m_frame.GetXPathBar(), nullptr);
        // Select-all makes the first typed character replace the old query. With an empty query
        // nothing is typed and the old text would stay, so an empty one works only in a fresh
        // field. A failed ASSERT in this helper leaves the helper, not the test that called it.
        QTest::keyClick(&Field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&Field(), pszQuery);
        QTest::keyClick(&Field(), Qt::Key_Return);
        QApplication::processEvents();
    }
    std::string Cell(int nRow, int nColumn) const
    {
        return List().model()->index(nRow, nColumn).data().toString().toStdString();
    }
    // Empty when no tree item is selected.
    std::string SelectedItemText() const
    {
        const HTREEITEM hItem = Tree().GetSelectedItem();
        return hItem ? std::string(m_doc.ElementTree().GetItemText(hItem)) : std::string();
    }
    std::string Text() const
    {
        std::string strText;
        m_doc.TextBuffer().SavedText(strText);
        return strText;
    }
};

TEST_F(XPathBarTest, TheKeyOpensTheBarWithTheFocusAndEnterListsTheNodes)
{
    Query("//_:book/_:title | //_:book/@lang");
    EXPECT_TRUE(Pane().IsOpen());
    EXPECT_TRUE(m_frame.GetXPathBar()->isVisible());
    EXPECT_TRUE(Field().hasFocus());
    ASSERT_EQ(List().model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), "3");
    EXPECT_EQ(Cell(0, 1), "5");
    EXPECT_EQ(Cell(0, 2), "/catalog/book id=\"b1\"/title  First");
    EXPECT_EQ(Cell(1, 0), "5");
    EXPECT_EQ(Cell(1, 1), "17");
    EXPECT_EQ(Cell(1, 2), "/catalog/book id=\"b2\"/lang=\"de\"  de");
    EXPECT_EQ(Cell(2, 2), "/catalog/book id=\"b2\"/title  Second");
    EXPECT_EQ(Pane().GetTitle(), "XPath: //_:book/_:title | //_:book/@lang \xE2\x80\x94 3 nodes matched");
    // Only the start is compared, as what follows "in " is not fixed.
    EXPECT_EQ(m_frame.GetMessageText().rfind("3 nodes matched in ", 0), 0u) << m_frame.GetMessageText();

    // A number is one line.
    Query("count(//_:title)");
    ASSERT_EQ(List().model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 2), "Number: 2");
}

TEST_F(XPathBarTest, AChosenResultSelectsItsLineAndItsTreeItemAndF4WalksThem)
{
    Query("//_:title");
    ASSERT_EQ(List().model()->rowCount(), 2);
    List().setFocus();
    List().setCurrentIndex(List().model()->index(1, 2));
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(SelectedLine(), 5);
    EXPECT_EQ(SelectedItemText(), "title");
    // Both titles have the same item text, so the path is what tells which of them is selected.
    EXPECT_EQ(m_doc.ItemPath(Tree().GetSelectedItem()), "/catalog/book id=\"b2\"/title");
    EXPECT_TRUE(Xml().GetWidget()->hasFocus());

    QTest::keyClick(Xml().GetWidget(), Qt::Key_F4);
    EXPECT_EQ(Pane().CurrentResult(), 0);
    EXPECT_EQ(SelectedLine(), 2);
    EXPECT_EQ(m_doc.ItemPath(Tree().GetSelectedItem()), "/catalog/book id=\"b1\"/title");
    QTest::keyClick(Xml().GetWidget(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(SelectedLine(), 5);
}

TEST_F(XPathBarTest, EscClosesTheBarAndThePane)
{
    Query("//_:book");
    ASSERT_TRUE(Field().hasFocus());
    QTest::keyClick(&Field(), Qt::Key_Escape);
    EXPECT_TRUE(Pane().isHidden());
    EXPECT_TRUE(m_frame.GetXPathBar()->isHidden());
    EXPECT_TRUE(Xml().GetWidget()->hasFocus());
    // Opening it again gives the field the focus, its last query selected.
    QTest::keyClick(Xml().GetWidget(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Field().hasFocus());
    EXPECT_EQ(Field().selectedText(), "//_:book");
}

TEST_F(XPathBarTest, TheFieldKeepsTheLastTwentyQueriesInTheSettings)
{
    // With room for 20 entries, the 22 queries leave 22 down to 3. Running number 5 again moves it
    // to the front without adding an entry, so the order is 5, 22, 21 and so on to 6, then 4 and
    // 3, and index 19 holds 3.
    for (int i = 1; i <= 22; ++i)
        Query(("//_:book[" + std::to_string(i) + "]").c_str());
    Query("//_:book[5]"); // an old one comes first again, once
    QComboBox& field = *m_frame.GetXPathBar()->GetField();
    ASSERT_EQ(field.count(), CXPathBar::MAX_HISTORY);
    EXPECT_EQ(field.itemText(0), "//_:book[5]");
    EXPECT_EQ(field.itemText(1), "//_:book[22]");
    EXPECT_EQ(field.itemText(19), "//_:book[3]");
    const std::string strHistory = GetProfileString("XPath", "History");
    EXPECT_EQ(strHistory.rfind("//_:book[5]\n//_:book[22]\n//_:book[21]\n", 0), 0u) << strHistory;
    // Newlines separate the entries and none follows the last, so 20 queries have 19 of them.
    EXPECT_EQ(std::count(strHistory.begin(), strHistory.end(), '\n'), CXPathBar::MAX_HISTORY - 1);
    // A new bar reads them back.
    const CXPathBar other(m_doc, Pane());
    ASSERT_EQ(other.GetField()->count(), CXPathBar::MAX_HISTORY);
    EXPECT_EQ(other.GetField()->itemText(1), "//_:book[22]");
}

// A text, a query to run on it and the single row that must come back.
struct BADINPUT {
    const char* pszText;
    const char* pszQuery;
    const char* pszLine;
};

TEST_F(XPathBarTest, BadInputGetsOneClearLineAndLeavesTheTextAlone)
{
    // The order matters at both ends. The empty query has to come first, while the field is still
    // empty, and the text that is not well-formed last, because the checks after the loop look at
    // its error.
    const BADINPUT aCases[] = {
        {TEXT, "", "The query is empty: type an XPath expression, such as //book/@id"},
        {TEXT, "//_:book[@id=", "XPath error at character 14 of the query: Invalid expression"},
        {TEXT, "//q:book", "Unknown namespace prefix \"q\" in the query; the document element declares _ (urn:c)"},
        {TEXT, "nosuch(1)", "XPath error: Unregistered function: nosuch()"},
        {"", "//a", "The document is empty: there is nothing to query"},
        {"<a>\n<b></a>", "//a", "The query did not run: the text is not well-formed (the status bar shows why)"},
    };
    for (const BADINPUT& testCase : aCases) {
        SCOPED_TRACE(testCase.pszQuery);
        SetText(m_doc, testCase.pszText);
        // Text and modified flag are taken after SetText, so the comparison shows what the query
        // alone did.
        const std::string strBefore = Text();
        const bool bModified = m_doc.IsModified();
        Query(testCase.pszQuery);
        ASSERT_EQ(List().model()->rowCount(), 1);
        EXPECT_EQ(Cell(0, 2), testCase.pszLine);
        EXPECT_EQ(Text(), strBefore);
        EXPECT_EQ(m_doc.IsModified(), bModified);
    }
    // The fatal error of the last text is in the status bar, as Parse Document shows it.
    EXPECT_EQ(m_frame.GetMessageText().rfind("Fatal XML error: ", 0), 0u) << m_frame.GetMessageText();
    EXPECT_EQ(SelectedLine(), 1);
    // A syntax error puts the cursor where it lies.
    SetText(m_doc, TEXT);
    Query("//_:book[@id=");
    // The query has 13 characters and the error lies just past them: character 14 counted from 1
    // in the message, cursor position 13 counted from 0 in the field.
    EXPECT_EQ(Field().cursorPosition(), 13);
}

TEST_F(XPathBarTest, AResultBeyondTheListedOnesIsCountedAndSaid)
{
    // Opens the bar without running a query, so that the limit can be set before the first one.
    ASSERT_TRUE(m_frame.ExecuteCommand(ID_XML_XPATH));
    m_frame.GetXPathBar()->SetMaxRows(2);
    Query("//*");
    EXPECT_EQ(List().model()->rowCount(), 2);
    EXPECT_EQ(Pane().GetTitle(), "XPath: //* \xE2\x80\x94 5 nodes matched; the first 2 are listed");
}

TEST_F(XPathBarTest, ABigDocumentStreamsAndRefusesWhatDoesNotStream)
{
    ASSERT_TRUE(m_frame.ExecuteCommand(ID_XML_XPATH));
    // A budget of 0 makes even this text of eight lines too big to be handled in memory, so
    // queries have to stream.
    m_frame.GetXPathBar()->SetBudget(CMemoryBudget(0));
    Query("//_:book/@id");
    ASSERT_EQ(List().model()->rowCount(), 2);
    EXPECT_EQ(Cell(1, 2), "/catalog/book id=\"b2\"/id=\"b2\"  b2");
    // A predicate by position is not among the queries that stream, so one row with the refusal
    // takes the place of results.
    Query("//_:book[1]");
    ASSERT_EQ(List().model()->rowCount(), 1);
    EXPECT_NE(Cell(0, 2).find("Only streaming queries run"), std::string::npos) << Cell(0, 2);
}

// Rows show while the query runs, and Esc stops it keeping them.
TEST_F(XPathBarTest, RowsComeAsTheyAreFoundAndEscCancels)
{
    // No namespace is declared here, so the query can name item without a prefix.
    std::string strText = "<r>\n";
    for (int i = 0; i < 200000; ++i)
        strText += "  <item n=\"" + std::to_string(i) + "\">text of the item</item>\n";
    SetText(m_doc, (strText + "</r>").c_str());
    ASSERT_TRUE(m_doc.ParseDocument());
    ASSERT_TRUE(m_frame.ExecuteCommand(ID_XML_XPATH));
    m_frame.GetXPathBar()->SetBudget(CMemoryBudget(0));
    // The delay and the hook below are static and would carry over to later tests, so both are put
    // back after the query.
    CTaskProgress::SetShowDelay(std::chrono::milliseconds(0));
    int nSeenDuring = 0;
    // The hook runs within the query. Sleeping longer than one slice makes the next pump due, so
    // rows can reach the list between steps; once some are there, Esc goes to the focused widget
    // as a user's key would.
    CTaskProgress::SetStepHook([&] {
        std::this_thread::sleep_for(CPumpSlice::kSlice + std::chrono::milliseconds(2));
        nSeenDuring = List().model()->rowCount();
        if (nSeenDuring > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(&Field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&Field(), "//item/@n");
    // The query runs inside this key press and is over when the call returns, so the hook can be
    // taken away next. It must be, as it refers to locals of this test.
    QTest::keyClick(&Field(), Qt::Key_Return);
    CTaskProgress::SetStepHook({});
    CTaskProgress::SetShowDelay(CTaskProgress::kShowAfter);
    QApplication::processEvents();
    EXPECT_GT(nSeenDuring, 0);
    const int nListed = List().model()->rowCount();
    // The rows seen when Esc was sent must still be there, and fewer than 200000 in total shows
    // that the query stopped early.
    EXPECT_GE(nListed, nSeenDuring);
    EXPECT_LT(nListed, 200000);
    const std::string strTitle = Pane().GetTitle();
    EXPECT_EQ(strTitle.rfind("XPath: //item/@n \xE2\x80\x94 cancelled, ", 0), 0u) << strTitle;
    // The last 7 characters are the space and "listed"; the number before them depends on timing
    // and is not compared.
    EXPECT_EQ(strTitle.substr(strTitle.size() - 7), " listed") << strTitle;
    EXPECT_EQ(Cell(0, 2), "/r/item/n=\"0\"  0");
    EXPECT_TRUE(Pane().IsOpen());
}

} // namespace

// A label's or a button's mnemonic in the frame that equals a menu's makes
// that Alt key ambiguous: Qt then only moves the focus, here to the hidden
// bar, and in the Find and Replace dialogs Alt+X stopped ticking "Regular
// expression".
TEST_F(XPathBarTest, TheBarTakesNoAltKeyOfTheMenus)
{
    // Any query will do here: it opens the bar, whose labels and buttons are examined below.
    Query("count(//_:title)");
    std::vector<QString> arrMenuKeys;
    // mnemonic() turns a text such as "&File" into Alt+F and gives an empty sequence for a text
    // without a mnemonic.
    for (QAction* pMenu : m_frame.menuBar()->actions())
        arrMenuKeys.push_back(QKeySequence::mnemonic(pMenu->text()).toString());
    // Without menus the search below would find nothing and the test would pass without checking
    // anything.
    ASSERT_FALSE(arrMenuKeys.empty());
    std::vector<QString> arrTexts;
    for (QLabel* pLabel : m_frame.GetXPathBar()->findChildren<QLabel*>())
        arrTexts.push_back(pLabel->text());
    for (QAbstractButton* pButton : m_frame.GetXPathBar()->findChildren<QAbstractButton*>())
        arrTexts.push_back(pButton->text());
    for (const QString& strText : arrTexts) {
        SCOPED_TRACE(strText.toStdString());
        const QString strKey = QKeySequence::mnemonic(strText).toString();
        // The empty case is let through first; otherwise a label without a mnemonic would clash
        // with a menu that has none.
        EXPECT_TRUE(strKey.isEmpty() || std::find(arrMenuKeys.begin(), arrMenuKeys.end(), strKey) == arrMenuKeys.end());
    }
}
