// What each command does to the document, which decides what may run while its
// tree is read.

#include "res/CommandKinds.h"

#include <iterator>

namespace {

// Sorts command numbers into kinds through a table of number ranges, searched from the top by one
// function. Both ends of a range belong to it, and a single command is a row with the same number
// twice.
struct COMMANDRANGE {
    UINT nFirst;
    UINT nLast;
    CommandKind kind;
};

// A range also takes in the numbers between the two names, so a command newly numbered inside one
// gets its kind unasked.
const COMMANDRANGE s_aKinds[] = {
    {ID_FILE_NEW, ID_FILE_OPEN, CommandKind::Reads},
    {ID_FILE_PAGE_SETUP, ID_FILE_PRINT, CommandKind::Reads},
    {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, CommandKind::Reads},
    {ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, CommandKind::Reads},
    {ID_APP_ABOUT, ID_APP_ABOUT, CommandKind::Reads},
    {ID_APP_EXIT, ID_APP_EXIT, CommandKind::Quits},
    {ID_EDIT_COPY, ID_EDIT_COPY, CommandKind::Reads},
    {ID_EDIT_FIND, ID_EDIT_FIND, CommandKind::Reads},
    {ID_EDIT_REPEAT, ID_EDIT_REPEAT, CommandKind::Reads},
    {ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL, CommandKind::Reads},
    {ID_EDIT_FIND_PREVIOUS, ID_EDIT_FIND_PREVIOUS, CommandKind::Reads},
    {ID_EDIT_SWITCH_OVRMODE, ID_EDIT_SWITCH_OVRMODE, CommandKind::Reads},
    {ID_EDIT_CHAR_LEFT, ID_EDIT_EXT_TEXT_END, CommandKind::Reads},
    {ID_EDIT_TOGGLE_BOOKMARK0, ID_EDIT_CLEAR_ALL_BOOKMARKS, CommandKind::Reads},
    {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, CommandKind::Reads},
    {ID_NEXT_PANE, ID_PREV_PANE, CommandKind::Reads},
    {ID_RESULT_NEXT, ID_RESULT_PREV, CommandKind::Reads},
    {ID_XML_ALIGN_PROPERTIES, ID_XML_ALIGN_PROPERTIES, CommandKind::Reads},
};

} // namespace

CommandKind KindOfCommand(UINT nID)
{
    for (const COMMANDRANGE& range : s_aKinds) {
        // The first matching row decides, should ranges ever overlap.
        if (nID >= range.nFirst && nID <= range.nLast)
            return range.kind;
    }
    // A command without a row counts as editing, the stricter assumption.
    return CommandKind::Edits;
}
