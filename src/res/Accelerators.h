#pragma once

#include "res/ResTable.h"
#include "res/ResourceIds.h"

// One key of a key table, written in the portable key-sequence form
// ("Ctrl+Shift+F2", "Alt+Backspace", "PgUp").
struct ACCELENTRY {
    const char* pszKey;
    UINT nCmd;
};

// Key table 128 (the main window) or 22901 (the text view); an empty table
// for any other number.
CResTable<ACCELENTRY> LoadAccelTable(UINT nIDResource);
