#pragma once

#include "../xml/ParsedDocFixture.h"

#include "app/CMainFrame.h"
#include "platform/Prompts.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CResultsPane.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The main window on a document in a temporary folder, with its prompts
// answered by the test: file dialogs choose m_strChosenFile.
class ValidationTest : public ::testing::Test {
protected:
    ValidationTest();
    ~ValidationTest() override;

    std::string Path(const std::string& strName) const;
    void WriteFile(const std::string& strName, const std::string& strBytes) const;
    // Opens the file as a user does and shows it.
    void Open(const std::string& strName);
    // Runs the command as from the menu, and lets posted reports arrive.
    void Run(UINT nID);
    CResultsPane& Pane() const { return *m_frame.GetResultsPane(); }
    // The rows of the pane as "line:column text".
    std::vector<std::string> Rows() const;
    std::string Status() const { return m_frame.GetMessageText(); }

    QTemporaryDir m_dir;
    CQuilletDoc m_doc;
    CMainFrame m_frame;
    std::string m_strChosenFile;
    int m_nFileDialogs = 0;
    std::vector<std::string> m_arrMessages;

private:
    CPromptHookScope m_hooks;
};
