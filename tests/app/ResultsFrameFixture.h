#pragma once

#include "xml/ParsedDocFixture.h"

#include "app/CMainFrame.h"
#include "framework/CSplitterWnd.h"
#include "res/ResourceData.h"
#include "xmlui/CQuilletView.h"
#include "xmlui/CResultsPane.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// The program's frame, shown and active, over a new document with a text,
// and the results pane below its panes.
class ResultsFrameTest : public ::testing::Test {
protected:
    void OpenFrame(const char* pszText)
    {
        InitResourceData();
        ASSERT_TRUE(m_frame.LoadFrame(IDR_MAINFRAME, &m_doc));
        m_frame.resize(800, 600);
        m_frame.show();
        m_frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
        ASSERT_TRUE(m_doc.OnNewDocument());
        SetText(m_doc, pszText);
        m_frame.InitialUpdateFrame(&m_doc);
        QApplication::processEvents();
    }

    CResultsPane& Pane() const { return *m_frame.GetResultsPane(); }
    QTableView& List() const { return *Pane().GetList(); }
    CQuilletView& Xml() const { return *static_cast<CQuilletView*>(m_frame.GetSplitter()->GetPane(1)); }
    // The 0-based line whose whole text is selected, or -1.
    int SelectedLine()
    {
        QApplication::processEvents();
        CPoint ptLow, ptHigh;
        Xml().SelectionBounds(ptLow, ptHigh);
        if (ptLow.y != ptHigh.y || ptLow.x != 0 || ptHigh.x != Xml().LineLength(ptLow.y))
            return -1;
        return ptLow.y;
    }

    CQuilletDoc m_doc;
    CMainFrame m_frame;
};
