// The names of the edit actions that Undo and Redo show.

#include "textbuffer/EditActions.h"

#include "textbuffer/TextBufferDefs.h"

namespace {

// The string numbers do not follow the codes: "Delete" came late.
const EDITACTIONNAME g_arrNames[] = {
    {EA_UNSPECIFIED, 8619, "Unknown"},
    {EA_PASTE, 8620, "Paste"},
    {EA_DELETE_SELECTION, 8621, "Delete Selection"},
    {EA_CUT, 8622, "Cut"},
    {EA_TYPING, 8624, "Typing"},
    {EA_BACKSPACE, 8625, "Backspace"},
    {EA_INDENT, 8626, "Indent"},
    {EA_DRAG_DROP, 8627, "Drag And Drop"},
    {EA_REPLACE, 8628, "Replace"},
    {EA_DELETE, 8623, "Delete"},
    {EA_AUTO_INDENT, 8629, "Auto Indent"},
    {EA_FORMAT, 8630, "Format"},
    {EA_LINEARIZE, 8631, "Linearize"},
};

} // namespace

// Codes are compared, not used as an index, so a negative code simply finds nothing.
const EDITACTIONNAME* FindEditActionName(int nAction)
{
    for (const EDITACTIONNAME& name : g_arrNames)
        if (name.nAction == nAction)
            return &name;
    return nullptr;
}
