/*
 * Lets tests run the search dialogs without a user. Hooks take the place of message boxes and
 * modal loops: a message is recorded and answered with OK, and a dialog is shown, handed to the
 * current script and expected to be closed when the script returns.
 */
#include "SearchDialogSupport.h"

#include "framework/Profile.h"

#include <QTest>

void SearchDialogFixture::SetUp()
{
    EditFixture::SetUp();
    // The dialogs store their settings on closing, so without this a test would start with the
    // last one's.
    for (const char* pszSection : {"Editor\\Find", "Editor\\Replace"})
        for (const char* pszEntry : {"MatchCase", "WholeWord", "RegularExpression", "FindWhat", "ReplaceWith"})
            RemoveProfileEntry(pszSection, pszEntry);
    PROMPTHOOKS hooks;
    hooks.pfnMessageBox = [this](const std::string& strText, UINT) {
        m_arrMessages.push_back(strText);
        return IDOK;
    };
    // Runs the script in place of a modal event loop. With no script set, an opened dialog stays
    // visible and fails the test.
    hooks.pfnModal = [this](QDialog& dlg) {
        ++m_nDialogs;
        dlg.show();
        if (m_script)
            m_script(dlg);
        if (dlg.isVisible())
            ADD_FAILURE() << "the script left the dialog open";
        return dlg.result();
    };
    m_pHooks = std::make_unique<CPromptHookScope>(std::move(hooks));
}

void SearchDialogFixture::PressWithDialog(const char* pszKeys, const Script& script)
{
    // The dialog runs inside Press, so the script is needed only during that call.
    m_script = script;
    Press(pszKeys);
    m_script = nullptr;
}

QLineEdit* SearchDialogFixture::Edit(QDialog& dlg, UINT nID)
{
    // Controls carry their ID in decimal as object name.
    auto* pEdit = dlg.findChild<QLineEdit*>(QString::number(nID));
    EXPECT_NE(pEdit, nullptr) << nID;
    return pEdit;
}

QAbstractButton* SearchDialogFixture::Button(QDialog& dlg, UINT nID)
{
    auto* pButton = dlg.findChild<QAbstractButton*>(QString::number(nID));
    EXPECT_NE(pButton, nullptr) << nID;
    return pButton;
}

void SearchDialogFixture::TypeInto(QDialog& dlg, UINT nID, const char* pszText)
{
    QLineEdit* pEdit = Edit(dlg, nID);
    // Clears the old text first, so an empty pszText leaves the field empty.
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Delete);
    TypeKeys(pEdit, pszText);
}

void SearchDialogFixture::Click(QDialog& dlg, UINT nID)
{
    QAbstractButton* pButton = Button(dlg, nID);
    QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, pButton->rect().center());
}

// The ends are in text order, whichever one holds the caret.
std::pair<CPoint, CPoint> SearchDialogFixture::Selection()
{
    return {Low(), High()};
}
