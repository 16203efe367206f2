/*
 * Checks what an accessibility tool gets from the running application: the names of the text pane,
 * the element tree and the status panes, and which status bar texts raise an alert. Both tests
 * open a small file through the fixture. The second installs its event hook before Start, so that
 * an error reported during the open is caught as well.
 */
#include "AppFixture.h"

#include "platform/CAccessibleText.h"
#include "xmlui/CQuilletView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QStatusTipEvent>
#include <QTreeView>

#include <string>
#include <vector>

TEST_F(AppTest, PanesHaveNamesThatToolsRead)
{
    WriteFile(Path("a.xml"), "<a>\r\n<b/>\r\n</a>");
    Start({Path("a.xml")});
    Frame()->OnIdleUpdateCmdUI();
    QWidget* pWindow = Frame();
    QAccessibleInterface* pText =
        QAccessible::queryAccessibleInterface(static_cast<CQuilletView*>(Pane(1))->GetWidget());
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->text(QAccessible::Name).toStdString(), "XML text");
    // The end offset is exclusive: 0 to 3 gives the three characters of the first tag.
    EXPECT_EQ(pText->textInterface()->text(0, 3).toStdString(), "<a>");
    EXPECT_EQ(pWindow->findChild<QTreeView*>()->accessibleName().toStdString(), "Element tree");

    struct Case {
        UINT pane;
        const char* name;
    };
    const Case cases[] = {
        {ID_INDICATOR_POSITION, "Caret position: Ln 1, Col 1"},
        {ID_INDICATOR_CRLF, "Line end: CR LF"},
        {ID_INDICATOR_OVR, "Overwrite mode"}, // blank while inserting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pane's label has the pane's command ID, written in decimal, as its object name.
        auto* pLabel = pWindow->findChild<QLabel*>(QString::number(c.pane));
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->accessibleName().toStdString(), c.name);
    }
}

TEST_F(AppTest, AnXmlErrorIsReadOutAndAPromptIsNot)
{
    std::vector<std::string> arrAlerts; // the message each alert read out
    CAccessibleEventHookScope events([&arrAlerts](QAccessibleEvent& event) {
        if (event.type() == QAccessible::Alert)
            arrAlerts.push_back(static_cast<QWidget*>(event.object())->accessibleName().toStdString());
    });
    WriteFile(Path("bad.xml"), "<a>\r\n<b>\r\n</a>");
    Start({Path("bad.xml")});
    QApplication::processEvents();
    ASSERT_FALSE(arrAlerts.empty());
    EXPECT_NE(arrAlerts.back().find("Fatal XML error"), std::string::npos) << arrAlerts.back();

    // The error's alerts stay in the list, so this count is the baseline that the prompt must not
    // raise.
    const size_t nAlerts = arrAlerts.size();
    QStatusTipEvent tip(QStringLiteral("Show or hide the toolbar"));
    QApplication::sendEvent(Frame(), &tip);
    EXPECT_EQ(StatusPane(ID_SEPARATOR), "Show or hide the toolbar");
    EXPECT_EQ(arrAlerts.size(), nAlerts);
}
