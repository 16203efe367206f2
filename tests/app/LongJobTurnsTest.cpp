#include "AppFixture.h"

#include "framework/CInputHold.h"
#include "framework/CView.h"
#include "res/ResourceIds.h"
#include "xml/CQuilletDoc.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

namespace {

// Parse Document and Save on a long text give the event loop turns; in them
// a window-system close of the main window and a file dropped on the text
// are refused.
class LongJobTurnsTest : public AppTest {
protected:
    // Opens a text of 40,000 items, each with an attribute.
    std::string StartOnLongText()
    {
        std::string strText = "<root>\r\n";
        for (int i = 0; i < 40000; ++i)
            strText += "  <item n=\"" + std::to_string(i) + "\">some text of the item</item>\r\n";
        strText += "</root>";
        WriteFile(Path("long.xml"), strText);
        WriteFile(Path("dropped.xml"), "<dropped/>");
        Start({Path("long.xml")});
        QApplication::processEvents();
        return strText;
    }

    // Runs the command; at its first turn of the event loop, asks to close
    // the window, drops a file and calls fnAlso. The number of turns.
    int RunDisturbed(int nCommand, const std::function<void()>& fnAlso)
    {
        bool bRunning = false;
        int nTurns = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!bRunning || nTurns++ > 0)
                return;
            Frame()->windowHandle()->close();
            EXPECT_FALSE(DropFileOnText(Path("dropped.xml")));
            fnAlso();
        });
        timer.start(0);
        bRunning = true;
        EXPECT_TRUE(Frame()->ExecuteCommand(nCommand));
        bRunning = false;
        timer.stop();
        QApplication::processEvents();
        EXPECT_TRUE(Frame()->isVisible());
        EXPECT_EQ(Doc()->GetPathName(), Path("long.xml"));
        EXPECT_TRUE(m_arrMessages.empty());
        return nTurns;
    }
};

// A second Parse Document is refused too, and the tree pane shows the whole
// tree once the parse is over.
TEST_F(LongJobTurnsTest, ParseGivesTheLoopTurnsAndRefusesWhatWouldDisturbIt)
{
    StartOnLongText();
    const int nTurns = RunDisturbed(ID_XML_PARSE, [this] {
        ASSERT_TRUE(CInputHold::IsHeld());
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_XML_PARSE));
    });
    EXPECT_GE(nTurns, 1);
    EXPECT_EQ(Doc()->ElementTree().GetCount(), 80001u); // each item and its attribute
    const QAbstractItemModel* pModel = static_cast<QAbstractItemView*>(Pane(0)->GetWidget())->model();
    ASSERT_EQ(pModel->rowCount(), 1);
    EXPECT_EQ(pModel->rowCount(pModel->index(0, 0)), 40000);
    int nFirstDepth = 0, nLastDepth = 0;
    ASSERT_TRUE(Doc()->LineDepthMap().Lookup(2, nFirstDepth));
    ASSERT_TRUE(Doc()->LineDepthMap().Lookup(40001, nLastDepth));
    EXPECT_EQ(nLastDepth, nFirstDepth);
}

// The file holds the text once the save is over.
TEST_F(LongJobTurnsTest, SaveGivesTheLoopTurnsAndRefusesWhatWouldDisturbIt)
{
    const std::string strText = StartOnLongText();
    int nEndLine = 0;
    int nEndChar = 0;
    ASSERT_TRUE(Doc()->TextBuffer().InsertString(nullptr, 0, 0, "<!-- saved -->", nEndLine, nEndChar, EA_TYPING));
    EXPECT_GE(RunDisturbed(ID_FILE_SAVE, [] {}), 1);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(ReadFile(Path("long.xml")), "<!-- saved -->" + strText);
}

} // namespace
