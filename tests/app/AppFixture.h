#pragma once

#include "app/CQuilletApp.h"
#include "framework/CFrameWnd.h"
#include "platform/Prompts.h"
#include "support/FilePermissions.h"
#include "xml/CQuilletDoc.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// Runs the real application with its prompts answered by the test.
class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    void Start(std::vector<std::string> arrArgs = {});
    void Activate();
    CFrameWnd* Frame() const { return m_pApp->GetMainWnd(); }
    CQuilletDoc* Doc() const { return static_cast<CQuilletDoc*>(m_pApp->GetDocument()); }
    CView* Pane(int nCol) const;
    std::string StatusPane(UINT nID) const;

    std::string Path(const char* pszName) const;
    static void WriteFile(const std::string& strPath, const std::string& strBytes);
    static std::string ReadFile(const std::string& strPath);
    std::string Text() const;
    void Type(const char* pszText);
    // Drags the file onto the middle of the text pane and drops it there;
    // true when the pane took the drag.
    bool DropFileOnText(const std::string& strPath);
    // A message box's answer: the next of m_arrAnswers, else IDCANCEL.
    virtual int Answer(const std::string& strText, UINT nType);

    std::unique_ptr<CQuilletApp> m_pApp;
    QTemporaryDir m_dir;
    std::vector<std::string> m_arrMessages; // every message box's text
    std::deque<int> m_arrAnswers;           // answers to give, then IDCANCEL
    std::vector<std::string> m_arrFileNames; // paths to choose in file dialogs
    int m_nFileDialogs = 0;

private:
    CPromptHookScope m_hooks;
};
