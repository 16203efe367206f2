// Message boxes and file prompts, which tests answer through CPromptHookScope.

#include "platform/Prompts.h"

#include "platform/CFileDialog.h"
#include "platform/CFilePath.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>

namespace {

PROMPTHOOKS& Hooks()
{
    static PROMPTHOOKS s_hooks;
    return s_hooks;
}

QString AppTitle()
{
    return QString::fromUtf8(LoadResString(AFX_IDS_APP_TITLE));
}

// nType holds the icon in bits 4 to 7 and the buttons in bits 0 to 3: 0x24 is 0x20, a question
// icon, plus 0x04, Yes and No. With no icon given, a lone OK gets the warning icon and a choice
// gets the question mark.
QMessageBox::Icon IconOf(UINT nType)
{
    switch (nType & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return (nType & 0x0F) == MB_OK ? QMessageBox::Warning : QMessageBox::Question;
    }
}

QMessageBox::StandardButtons ButtonsOf(UINT nType)
{
    switch (nType & 0x0F) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int AnswerOf(int nButton)
{
    switch (nButton) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Ok:
        return IDOK;
    default:
        // Any other button value counts as cancelling.
        return IDCANCEL;
    }
}

} // namespace

std::string FormatPrompt(UINT nID, const std::string& str1, const std::string& str2)
{
    QString str = QString::fromUtf8(LoadResString(nID));
    // str1 goes through CFilePath::Display, while str2 is taken as plain UTF-8; with str2 omitted,
    // %2 vanishes from the text.
    str.replace(QLatin1String("%1"), CFilePath::Display(str1));
    str.replace(QLatin1String("%2"), QString::fromStdString(str2));
    return str.toStdString();
}

int AfxMessageBox(const std::string& strText, UINT nType)
{
    return MessageBoxWithTitle(strText, AppTitle().toStdString(), nType);
}

int MessageBoxWithTitle(const std::string& strText, const std::string& strTitle, UINT nType)
{
    if (Hooks().pfnMessageBox)
        return Hooks().pfnMessageBox(strText, nType);
    QMessageBox box(IconOf(nType), QString::fromStdString(strTitle), CFilePath::Display(strText),
                    ButtonsOf(nType), QApplication::activeWindow());
    if (nType & MB_DEFBUTTON2)
        box.setDefaultButton((nType & 0x0F) == MB_OKCANCEL ? QMessageBox::Cancel : QMessageBox::No);
    return AnswerOf(box.exec());
}

bool DoPromptFileName(std::string& strPath, bool bOpen, const std::string& strFilter,
                      const std::string& strDefaultExt)
{
    if (Hooks().pfnFileName)
        return Hooks().pfnFileName(strPath, bOpen);
    const QString strTitle = QString::fromUtf8(LoadResString(bOpen ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE));
    CFileDialog dlg(QApplication::activeWindow(), strTitle, CFilePath::ToQt(strPath));
    dlg.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setNameFilters({QString::fromStdString(strFilter), QString::fromUtf8(LoadResString(AFX_IDS_ALLFILTER))});
    // ".xml" is handed over as "xml"; an empty extension or a lone "." sets no suffix.
    if (!bOpen && strDefaultExt.size() > 1)
        dlg.setDefaultSuffix(QString::fromStdString(strDefaultExt.substr(1)));
    // On this way out strPath still holds the proposed path.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    strPath = CFilePath::FromQt(dlg.selectedFiles().first());
    return true;
}

int DoModal(QDialog& dlg)
{
    if (Hooks().pfnModal)
        return Hooks().pfnModal(dlg);
    return dlg.exec();
}

UINT DoTrackPopupMenu(QMenu& menu, CPoint ptScreen)
{
    if (Hooks().pfnPopupMenu)
        return Hooks().pfnPopupMenu(menu, ptScreen);
    const QAction* pChosen = menu.exec(QPoint(ptScreen.x, ptScreen.y));
    // A dismissed menu yields null and so 0; otherwise the command is read from the action's data,
    // where whoever builds the menu must have put it.
    return pChosen ? pChosen->data().toUInt() : 0;
}

CPromptHookScope::CPromptHookScope(PROMPTHOOKS hooks) : m_previous(Hooks())
{
    // Replaces the whole set: a hook left empty here brings back the Qt dialog even if an outer
    // scope had filled it.
    Hooks() = std::move(hooks);
}

CPromptHookScope::~CPromptHookScope()
{
    Hooks() = std::move(m_previous);
}
