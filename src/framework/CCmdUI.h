#pragma once

#include "res/ResourceIds.h"

#include <string>

class CCmdTarget;

// The state an update handler gives one user-interface element of a command:
// a menu item, a toolbar button or a status-bar pane. The element applies
// the state after routing; a disabled status pane is blank.
class CCmdUI {
public:
    enum Kind { MENU_ITEM, TOOL_BUTTON, STATUS_PANE, COMMAND_CHECK };

    CCmdUI(UINT nID, Kind nKind) : m_nID(nID), m_nKind(nKind) {}

    void Enable(bool bOn = true);
    void SetCheck(int nCheck = 1);
    void SetText(const std::string& strText);

    // Routes the update through pTarget. With no update handler anywhere the
    // command is enabled when some target handles it and disabled otherwise.
    void DoUpdate(CCmdTarget* pTarget);

    bool IsMenuItem() const { return m_nKind == MENU_ITEM; }
    bool IsEnabled() const { return m_bEnabled; }
    bool HasCheck() const { return m_bCheckChanged; }
    int GetCheck() const { return m_nCheck; }
    bool HasText() const { return m_bTextChanged; }
    const std::string& GetText() const { return m_strText; }

    const UINT m_nID;
    const Kind m_nKind;

private:
    bool m_bEnabled = true;
    bool m_bCheckChanged = false;
    int m_nCheck = 0;
    bool m_bTextChanged = false;
    std::string m_strText;
};
