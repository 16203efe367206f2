#pragma once

#include "base/Geometry.h"
#include "res/ResourceIds.h"

#include <functional>
#include <string>

class QDialog;
class QMenu;

// Message-box buttons and icons, and the answers.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
// The second button, not the first, answers Enter: for a question whose
// Yes gives something up.
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// String nID of the string table with %1 and %2 replaced.
std::string FormatPrompt(UINT nID, const std::string& str1, const std::string& str2 = {});

// Every question the program asks the user goes through these, so that a
// test can answer them instead of a person.
int AfxMessageBox(const std::string& strText, UINT nType = MB_OK);
// The same with a title of its own instead of the program's name.
int MessageBoxWithTitle(const std::string& strText, const std::string& strTitle, UINT nType = MB_OK);
// Asks for a file to open or to save as; strPath holds the proposed path
// and receives the chosen one. The filters are strFilter ("Quillet Files
// (*.xml)"), then "All Files (*)"; a name typed without extension gets
// strDefaultExt (".xml") when saving. False when the user cancelled.
bool DoPromptFileName(std::string& strPath, bool bOpen, const std::string& strFilter,
                      const std::string& strDefaultExt);
// Runs a dialog modally and returns its result.
int DoModal(QDialog& dlg);
// Shows a pop-up menu at a screen point; the command chosen, or 0.
UINT DoTrackPopupMenu(QMenu& menu, CPoint ptScreen);

struct PROMPTHOOKS {
    std::function<int(const std::string& strText, UINT nType)> pfnMessageBox;
    std::function<bool(std::string& strPath, bool bOpen)> pfnFileName;
    std::function<int(QDialog& dlg)> pfnModal;
    std::function<UINT(QMenu& menu, CPoint ptScreen)> pfnPopupMenu;
};

// Answers the prompts through the given hooks for as long as it lives.
class CPromptHookScope {
public:
    explicit CPromptHookScope(PROMPTHOOKS hooks);
    ~CPromptHookScope();
    CPromptHookScope(const CPromptHookScope&) = delete;
    CPromptHookScope& operator=(const CPromptHookScope&) = delete;

private:
    PROMPTHOOKS m_previous;
};
