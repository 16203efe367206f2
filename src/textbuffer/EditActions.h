#pragma once

// The names of the edit actions, as the Edit menu shows them in its Undo and
// Redo items, with their numbers in the program's string table.
struct EDITACTIONNAME {
    int nAction;
    int nStringId;
    const char* pszText;
};

// The name of an edit action code, or null for a code outside the table.
const EDITACTIONNAME* FindEditActionName(int nAction);
