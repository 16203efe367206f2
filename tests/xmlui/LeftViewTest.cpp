/*
 * Drives the tree pane with simulated mouse and key input and checks what comes out: the rows and
 * icons of its model, the reports that reach the XML view, and the context menu. The fixture
 * attaches the tree and a report receiver to one document. Parse sets new text, parses it and runs
 * the event loop; the tests then find rows by label with Index, click them and read the newest
 * report.
 */
#include "xml/ParsedDocFixture.h"

#include "framework/CFrameWnd.h"
#include "platform/Prompts.h"
#include "xmlui/CElementTreeModel.h"
#include "xmlui/CLeftView.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CTestFrame : public CFrameWnd {
protected:
    // Reports success without creating a view, which leaves the central widget to the fixture.
    bool OnCreateClient(CDocument*) override { return true; }
};

// The tree pane in a window of its own, beside a stand-in for the XML view.
class LeftViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame takes ownership through setCentralWidget, so nothing here deletes the tree.
        m_pTree = new CLeftView;
        m_frame.setCentralWidget(m_pTree);
        m_doc.AddView(m_pTree);
        m_doc.AddXmlView(&m_xml, &m_xml);
        m_frame.SetActiveView(m_pTree, false);
        m_frame.resize(400, 600);
        m_frame.show();
        m_pTree->OnInitialUpdate();
    }
    // m_xml is destroyed before m_doc, so it is detached while both still exist.
    void TearDown() override { m_doc.RemoveView(&m_xml); }

    void Parse(const std::string& strText)
    {
        SetText(m_doc, strText);
        m_doc.ParseDocument();
        QCoreApplication::processEvents();
    }
    QModelIndex Index(const std::string& strLabel) const
    {
        // Searches depth first from the first top-level row and stops at one hit. The label must
        // match in full, and an unknown label gives an invalid index.
        const QModelIndexList found = Model().match(Model().index(0, 0, {}), Qt::DisplayRole,
                                                    QString::fromStdString(strLabel), 1,
                                                    Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    void Click(const QModelIndex& index, Qt::MouseButton button = Qt::LeftButton)
    {
        // visualRect is in viewport coordinates, so the row must be scrolled into view before its
        // centre can be clicked.
        m_pTree->scrollTo(index);
        QTest::mouseClick(m_pTree->viewport(), button, {}, m_pTree->visualRect(index).center());
    }
    const CElementTreeModel& Model() const { return *m_pTree->GetModel(); }

    // Members are destroyed in reverse order: the frame goes first and takes the tree with it,
    // while the document is still alive.
    CQuilletDoc m_doc;
    CReportReceiver m_xml;
    CTestFrame m_frame;
    CLeftView* m_pTree = nullptr;
};

const char* const BOOKS =
    "<?xml version=\"1.0\"?>\n"
    "<library>\n"
    "  <book id=\"b1\" lang=\"en\">\n"
    "    <title>One</title>\n"
    "  </book>\n"
    "  <book id=\"b2\"/>\n"
    "</library>";

TEST_F(LeftViewTest, ShowsTheParsedTreeCollapsed)
{
    Parse(BOOKS);
    ASSERT_EQ(Model().rowCount({}), 1);
    const QModelIndex library = Model().index(0, 0, {});
    EXPECT_EQ(Model().data(library, Qt::DisplayRole).toString(), "library");
    ASSERT_EQ(Model().rowCount(library), 2);
    const QModelIndex book = Model().index(0, 0, library);
    EXPECT_EQ(Model().data(book, Qt::DisplayRole).toString(), "book id=\"b1\"");
    EXPECT_EQ(Model().parent(book), library);
    // Attributes come before child elements: id is row 0, lang row 1 and title row 2.
    EXPECT_EQ(Model().rowCount(book), 3);
    EXPECT_EQ(Model().data(Model().index(1, 0, book), Qt::DisplayRole).toString(), "lang=\"en\"");
    EXPECT_EQ(Model().parent(Model().index(2, 0, book)), book);
    EXPECT_EQ(Model().index(1, 0, library), Index("book id=\"b2\""));
    EXPECT_FALSE(Model().data(book, Qt::DecorationRole).value<QIcon>().isNull());

    // Everything is expanded first, so that the second parse has to collapse the tree again even
    // though its text is the same.
    m_pTree->expandAll();
    Parse(BOOKS);
    EXPECT_FALSE(m_pTree->isExpanded(Model().index(0, 0, {})));
}

TEST_F(LeftViewTest, ElementAndAttributePicturesDiffer)
{
    Parse(BOOKS);
    // Renders the icon at 16 pixels, because QIcon has no equality operator while the images
    // compare pixel by pixel.
    const auto Picture = [&](const std::string& strLabel, QIcon::Mode mode) {
        return Model().data(Index(strLabel), Qt::DecorationRole).value<QIcon>().pixmap(16, mode).toImage();
    };
    const QImage element = Picture("library", QIcon::Normal);
    const QImage elementSelected = Picture("library", QIcon::Selected);
    const QImage attribute = Picture("lang=\"en\"", QIcon::Normal);
    EXPECT_NE(element, elementSelected);
    EXPECT_NE(element, attribute);
    EXPECT_EQ(attribute, Picture("lang=\"en\"", QIcon::Selected));
}

TEST_F(LeftViewTest, SelectingAnItemPostsItsLineToTheXmlView)
{
    Parse(BOOKS);
    m_pTree->expandAll();
    struct Case {
        const char* pszLabel;
        int nLine;
        int nLength;
    };
    // The length counts the indent but not the line break: four spaces and the 18 characters of
    // the title element make 22.
    const Case cases[] = {
        {"title", 3, 22},         // 0-based line and the length of that line
        {"lang=\"en\"", 2, 26},   // an attribute selects its element's line
        {"book id=\"b2\"", 5, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLabel);
        Click(Index(c.pszLabel));
        const auto& reports = m_xml.Reports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back()->Info().pView, &m_xml);
        EXPECT_EQ(reports.back()->Info().ptStart, CPoint(0, c.nLine));
        EXPECT_EQ(reports.back()->Info().nLength, c.nLength);
        EXPECT_EQ(reports.back()->Text(), nullptr);
    }
    // Clicking the row that is already selected must post nothing; the key press after it moves
    // the selection and posts exactly one report.
    const size_t nReports = m_xml.Reports().size();
    Click(Index("book id=\"b2\""));
    EXPECT_EQ(m_xml.Reports().size(), nReports) << "the selection did not change";
    QTest::keyClick(m_pTree, Qt::Key_Up);
    ASSERT_EQ(m_xml.Reports().size(), nReports + 1);
    EXPECT_EQ(m_xml.Reports().back()->Info().ptStart, CPoint(0, 3)); // title, the row above
}

TEST_F(LeftViewTest, RightClickOffersParseDocumentAndKeepsTheSelection)
{
    Parse(BOOKS);
    m_pTree->expandAll();
    Click(Index("title"));
    const HTREEITEM hSelected = m_pTree->GetSelectedItem();
    SetText(m_doc, "<changed/>"); // not parsed yet
    std::vector<std::string> arrItems;
    HTREEITEM hSelectedAtMenu = 0;
    PROMPTHOOKS hooks;
    hooks.pfnPopupMenu = [&](QMenu& menu, CPoint) {
        // Read while the menu is open, because the command chosen below replaces the tree.
        hSelectedAtMenu = m_pTree->GetSelectedItem();
        for (QAction* pAction : menu.actions())
            arrItems.push_back(pAction->text().toStdString());
        // Stands for the user choosing the command, so the parse runs inside the click.
        return ID_XML_PARSE;
    };
    {
        CPromptHookScope scope(hooks);
        Click(Index("library"), Qt::RightButton);
    }
    EXPECT_EQ(arrItems, std::vector<std::string>{"&Parse Document"});
    EXPECT_EQ(DumpTree(m_doc.ElementTree()), "changed @1 0/1\n");
    // The document's tree is already new here; the pane's model is checked only after the event
    // loop has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Model().data(Model().index(0, 0, {}), Qt::DisplayRole).toString(), "changed");
    EXPECT_EQ(hSelectedAtMenu, hSelected);
}

} // namespace
