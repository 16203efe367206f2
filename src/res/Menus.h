#pragma once

#include "res/ResTable.h"
#include "res/ResourceIds.h"

// One entry of a menu table. A pop-up's items follow it up to its MF_END;
// the whole menu is the list of its top-level pop-ups.
enum MENUKIND { MF_ITEM, MF_SEPARATOR, MF_POPUP, MF_END };

struct MENUENTRY {
    MENUKIND nKind;
    UINT nID;
    const char* pszText;
};

// Menu 128 (the menu bar) or 135 (the "Tree" and "Editor" pop-ups);
// an empty table for any other number.
CResTable<MENUENTRY> LoadMenuTable(UINT nIDResource);
