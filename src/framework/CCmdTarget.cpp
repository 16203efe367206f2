// Command tables and the routing of a command to its handler.

#include "framework/CCmdTarget.h"

// Finds a command's handler by walking the tables from GetCommandMap along pBaseMap until it is
// null. The first row that covers nID and has the kind of handler nCode asks for ends the search.
bool CCmdTarget::OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI)
{
    for (const CMDMAP* pMap = GetCommandMap(); pMap; pMap = pMap->pBaseMap) {
        for (const CMDENTRY* p = pMap->pEntries; p != pMap->pEntries + pMap->nCount; ++p) {
            if (nID < p->nFirst || nID > p->nLast)
                continue;
            switch (nCode) {
            case CN_COMMAND:
                if (p->pfnCommand) {
                    (this->*p->pfnCommand)();
                    return true;
                }
                if (p->pfnRange) {
                    (this->*p->pfnRange)(nID);
                    return true;
                }
                // Leaves only the switch, so a row with just an update handler does not hide a
                // command handler further on.
                break;
            case CN_UPDATE_COMMAND_UI:
                if (p->pfnUpdate) {
                    (this->*p->pfnUpdate)(pCmdUI);
                    return true;
                }
                break;
            case CN_HAS_HANDLER:
                if (p->pfnCommand || p->pfnRange)
                    return true;
                break;
            }
        }
    }
    return false;
}

const CMDMAP* CCmdTarget::GetCommandMap() const
{
    // Ends the chain, with no rows and no base table.
    static const CMDMAP s_map = {nullptr, nullptr, 0};
    return &s_map;
}
