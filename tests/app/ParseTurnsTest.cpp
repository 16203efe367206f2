#include "AppFixture.h"

#include "platform/CView.h"
#include "res/ResourceIds.h"
#include "xml/CQuilletDoc.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <string>

namespace {

class ParseTurnsTest : public AppTest {};

// While Parse Document reads a long text the event loop gets its turns; in
// them a window-system close of the main window, a file dropped on the text
// and a second Parse Document are all refused, and the tree pane shows the
// whole tree once the parse is over.
TEST_F(ParseTurnsTest, ParseGivesTheLoopTurnsAndRefusesWhatWouldDisturbIt)
{
    std::string strText = "<root>\n";
    for (int i = 0; i < 40000; ++i)
        strText += "  <item n=\"" + std::to_string(i) + "\">some text of the item</item>\n";
    strText += "</root>\n";
    WriteFile(Path("long.xml"), strText);
    WriteFile(Path("dropped.xml"), "<dropped/>");
    Start({Path("long.xml")});
    QApplication::processEvents();

    int nTurns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!Doc()->m_ElementTree.IsRebuilding() || nTurns++ > 0)
            return;
        Frame()->windowHandle()->close();
        EXPECT_FALSE(DropFileOnText(Path("dropped.xml")));
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_PARSE));
    });
    timer.start(0);
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_PARSE));
    timer.stop();
    QApplication::processEvents();

    EXPECT_GE(nTurns, 1);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Doc()->GetPathName(), Path("long.xml"));
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(Doc()->m_ElementTree.GetCount(), 80001u); // each item and its attribute
    const QAbstractItemModel* pModel = static_cast<QAbstractItemView*>(Pane(0)->GetWidget())->model();
    ASSERT_EQ(pModel->rowCount(), 1);
    EXPECT_EQ(pModel->rowCount(pModel->index(0, 0)), 40000);
    int nFirstDepth = 0, nLastDepth = 0;
    ASSERT_TRUE(Doc()->m_mapLineDepth.Lookup(2, nFirstDepth));
    ASSERT_TRUE(Doc()->m_mapLineDepth.Lookup(40001, nLastDepth));
    EXPECT_EQ(nLastDepth, nFirstDepth);
}

} // namespace
