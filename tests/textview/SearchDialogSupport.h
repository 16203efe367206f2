#pragma once

#include "EditTestSupport.h"
#include "platform/Prompts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

// An edit view whose Find and Replace dialogs are driven by a script
// instead of a person: the dialog is shown, the script uses its controls by
// their numbers, and the dialog's result is what the script left. Message
// boxes are answered OK and written down.
class SearchDialogFixture : public EditFixture {
protected:
    using Script = std::function<void(QDialog& dlg)>;

    void SetUp() override;
    // Presses pszKeys in the view; a dialog they open runs script.
    void PressWithDialog(const char* pszKeys, const Script& script);

    static QLineEdit* Edit(QDialog& dlg, UINT nID);
    static QAbstractButton* Button(QDialog& dlg, UINT nID);
    // Replaces the edit's text by typing pszText into it.
    static void TypeInto(QDialog& dlg, UINT nID, const char* pszText);
    // Clicks the control with the mouse.
    static void Click(QDialog& dlg, UINT nID);
    // The selection as (low, high).
    std::pair<CPoint, CPoint> Selection();

    std::vector<std::string> m_arrMessages;
    int m_nDialogs = 0;

private:
    Script m_script;
    std::unique_ptr<CPromptHookScope> m_pHooks;
};
