// The toolbar's buttons as a table.

#include "res/ToolBar.h"

#include <iterator>

namespace {

// Lists the toolbar's buttons and separators in one constant table, and LoadToolBar hands out a
// view of it by resource number. The view points into the table and copies nothing.
constexpr TOOLBUTTON Separator() { return {ID_SEPARATOR, nullptr, nullptr}; }

// A null theme icon leaves the button with its own picture alone, as for "findnext". The commands
// are the same constants the menu tables use.
const TOOLBUTTON s_aMainButtons[] = {
    {ID_FILE_NEW, "new", "document-new"},
    {ID_FILE_OPEN, "open", "document-open"},
    {ID_FILE_SAVE, "save", "document-save"},
    {ID_FILE_PRINT, "print", "document-print"},
    Separator(),
    {ID_EDIT_CUT, "cut", "edit-cut"},
    {ID_EDIT_COPY, "copy", "edit-copy"},
    {ID_EDIT_PASTE, "paste", "edit-paste"},
    Separator(),
    {ID_EDIT_UNDO, "undo", "edit-undo"},
    {ID_EDIT_REDO, "redo", "edit-redo"},
    Separator(),
    {ID_EDIT_FIND, "find", "edit-find"},
    {ID_EDIT_REPEAT, "findnext", nullptr},
    {ID_EDIT_FIND_PREVIOUS, "findprev", nullptr},
    {ID_EDIT_REPLACE, "replace", "edit-find-replace"},
    Separator(),
    {ID_EDIT_TOGGLE_BOOKMARK, "bookmark", nullptr},
    {ID_EDIT_NEXT_BOOKMARK, "nextbookmark", nullptr},
    {ID_EDIT_PREV_BOOKMARK, "prevbookmark", nullptr},
    {ID_EDIT_CLEAR_ALL_BOOKMARKS, "clearbookmarks", nullptr},
    Separator(),
    {ID_XML_PARSE, "parse", nullptr},
    {ID_XML_FIND_IN_TREE, "findintree", nullptr},
    {ID_XML_VALIDATE, "validate", nullptr},
};

} // namespace

CResTable<TOOLBUTTON> LoadToolBar(UINT nIDResource)
{
    if (nIDResource != IDR_MAINFRAME)
        return {};
    // The count is taken from the array, so adding a button needs no other change here.
    return {s_aMainButtons, std::size(s_aMainButtons)};
}
