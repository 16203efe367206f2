#include "res/Menus.h"

#include <iterator>

namespace {

constexpr MENUENTRY Popup(const char* pszText) { return {MF_POPUP, 0, pszText}; }
constexpr MENUENTRY Item(UINT nID, const char* pszText) { return {MF_ITEM, nID, pszText}; }
constexpr MENUENTRY Separator() { return {MF_SEPARATOR, 0, nullptr}; }
constexpr MENUENTRY End() { return {MF_END, 0, nullptr}; }

const MENUENTRY s_aMainMenu[] = {
    Popup("&File"),
        Item(ID_FILE_NEW, "&New\tCtrl+N"),
        Item(ID_FILE_OPEN, "&Open...\tCtrl+O"),
        Item(ID_FILE_SAVE, "&Save\tCtrl+S"),
        Item(ID_FILE_SAVE_AS, "Save &As..."),
        Item(ID_FILE_CONVERT_UTF8, "Con&vert to UTF-8"),
        Separator(),
        Item(ID_FILE_PRINT, "&Print...\tCtrl+P"),
        Item(ID_FILE_PRINT_PREVIEW, "Print Preview"),
        Item(ID_FILE_PAGE_SETUP, "Pa&ge Setup..."),
        Item(ID_FILE_PRINT_SETUP, "P&rint Setup..."),
        Separator(),
        Item(ID_FILE_MRU_FILE1, "Recent File"),
        Separator(),
        Item(ID_APP_EXIT, "E&xit"),
    End(),
    Popup("&Edit"),
        Item(ID_EDIT_UNDO, "&Undo\tCtrl+Z"),
        Item(ID_EDIT_REDO, "&Redo\tCtrl+Y"),
        Separator(),
        Item(ID_EDIT_CUT, "Cu&t\tCtrl+X"),
        Item(ID_EDIT_COPY, "&Copy\tCtrl+C"),
        Item(ID_EDIT_PASTE, "&Paste\tCtrl+V"),
        Item(ID_EDIT_DELETE, "&Delete\tDel"),
        Item(ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"),
        Separator(),
        Item(ID_EDIT_FIND, "&Find...\tCtrl+F"),
        Item(ID_EDIT_REPEAT, "Find &Next\tF3"),
        Item(ID_EDIT_FIND_PREVIOUS, "Find Previous\tShift+F3"),
        Item(ID_EDIT_REPLACE, "R&eplace...\tCtrl+H"),
        Separator(),
        Popup("Bookmarks"),
            Item(ID_EDIT_CLEAR_BOOKMARKS, "Clear All bookmarks"),
            Separator(),
            Item(37200, "Bookmark 0"), Item(37201, "Bookmark 1"), Item(37202, "Bookmark 2"),
            Item(37203, "Bookmark 3"), Item(37204, "Bookmark 4"), Item(37205, "Bookmark 5"),
            Item(37206, "Bookmark 6"), Item(37207, "Bookmark 7"), Item(37208, "Bookmark 8"),
            Item(37209, "Bookmark 9"),
        End(),
        Popup("Goto Bookmark"),
            Item(37210, "Bookmark 0"), Item(37211, "Bookmark 1"), Item(37212, "Bookmark 2"),
            Item(37213, "Bookmark 3"), Item(37214, "Bookmark 4"), Item(37215, "Bookmark 5"),
            Item(37216, "Bookmark 6"), Item(37217, "Bookmark 7"), Item(37218, "Bookmark 8"),
            Item(37219, "Bookmark 9"),
        End(),
        Popup("More Bookmarks"),
            Item(ID_EDIT_TOGGLE_BOOKMARK, "Toggle Bookmark"),
            Item(ID_EDIT_NEXT_BOOKMARK, "Next Bookmark"),
            Item(ID_EDIT_PREV_BOOKMARK, "Previous Bookmark"),
            Item(ID_EDIT_CLEAR_ALL_BOOKMARKS, "Clear All Bookmarks"),
        End(),
    End(),
    Popup("&View"),
        Item(ID_VIEW_TOOLBAR, "&Toolbar"),
        Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
    End(),
    Popup("&XML"),
        Item(ID_XML_PARSE, "&Parse Document"),
        Item(ID_XML_FIND_IN_TREE, "&Find In Tree"),
        Separator(),
        Item(ID_XML_VALIDATE, "&Validate\tF8"),
        Item(ID_XML_VALIDATE_AGAINST, "Validate A&gainst...\tShift+F8"),
        Item(ID_XML_XPATH, "&XPath...\tCtrl+Shift+X"),
        Separator(),
        Item(ID_XML_ALIGN, "&Align Document"),
        Item(ID_XML_ALIGN_PROPERTIES, "Alignment Properties"),
        Separator(),
        Item(ID_XML_FORMAT, "F&ormat Document\tCtrl+Shift+F"),
        Item(ID_XML_LINEARIZE, "&Linearize Document"),
    End(),
    Popup("&Help"),
        Item(ID_APP_ABOUT, "&About Quillet..."),
    End(),
};

const MENUENTRY s_aPopups[] = {
    Popup("Tree"),
        Item(ID_XML_PARSE, "&Parse Document"),
    End(),
    Popup("Editor"),
        Item(ID_XML_PARSE, "&Parse Document"),
        Item(ID_XML_FIND_IN_TREE, "Find In Tree"),
        Item(ID_XML_VALIDATE, "&Validate\tF8"),
        Separator(),
        Item(ID_EDIT_UNDO, "&Undo\tCtrl+Z"),
        Item(ID_EDIT_REDO, "&Redo\tCtrl+Y"),
        Separator(),
        Item(ID_EDIT_CUT, "Cu&t\tCtrl+X"),
        Item(ID_EDIT_COPY, "&Copy\tCtrl+C"),
        Item(ID_EDIT_PASTE, "&Paste\tCtrl+V"),
        Item(ID_EDIT_DELETE, "&Delete\tDel"),
        Item(ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"),
        Separator(),
        Item(ID_EDIT_FIND, "&Find...\tCtrl+F"),
        Item(ID_EDIT_REPEAT, "Find &Next\tF3"),
        Item(ID_EDIT_FIND_PREVIOUS, "Find Previous\tShift+F3"),
        Item(ID_EDIT_REPLACE, "R&eplace...\tCtrl+H"),
        Separator(),
        Item(ID_XML_ALIGN, "&Align Document"),
        Item(ID_XML_ALIGN_PROPERTIES, "Alignment Properties"),
        Item(ID_XML_FORMAT, "F&ormat Document\tCtrl+Shift+F"),
        Item(ID_XML_LINEARIZE, "&Linearize Document"),
    End(),
};

} // namespace

CResTable<MENUENTRY> LoadMenuTable(UINT nIDResource)
{
    switch (nIDResource) {
    case IDR_MAINFRAME:
        return {s_aMainMenu, std::size(s_aMainMenu)};
    case IDR_POPUPS:
        return {s_aPopups, std::size(s_aPopups)};
    default:
        return {};
    }
}
