// The menu bar and the pop-up menus as tables.

#include "res/Menus.h"

#include <array>
#include <cstddef>

namespace {

// Builds the menu bar and the pop-up menus at compile time as flat lists of entries and hands them
// out by resource number. Popup, Item, Separator and End each make one entry; nesting exists only
// in the order, where a pop-up entry is closed by a later end entry, with its items and inner
// pop-ups between. Join copies runs of rows into one array, so that rows shared by the menu bar
// and the pop-ups are written once. LoadMenuTable then returns a view of the finished array, which
// owns nothing.
constexpr MENUENTRY Popup(const char* pszText) { return {MF_POPUP, 0, pszText}; }
constexpr MENUENTRY Item(UINT nID, const char* pszText) { return {MF_ITEM, nID, pszText}; }
constexpr MENUENTRY Separator() { return {MF_SEPARATOR, 0, nullptr}; }
// Has to balance one Popup: with an end entry missing, the entries after it would fall into the
// pop-up still open.
constexpr MENUENTRY End() { return {MF_END, 0, nullptr}; }

template <std::size_t N>
using Rows = std::array<MENUENTRY, N>;

// One table from runs of rows, so that a menu and a pop-up share the rows
// they show alike.
template <std::size_t... N>
constexpr Rows<(N + ...)> Join(const Rows<N>&... arrParts)
{
    // Value-initialized because a constexpr function before C++20 may not leave a variable
    // uninitialized; the copying below then overwrites every entry.
    Rows<(N + ...)> arrAll{};
    // One index runs through all the parts, and the comma fold takes them in argument order: in
    // s_aPopups "Tree" lands at 0, s_aParseRow at 1, s_aEnd at 2 and "Editor" at 3.
    std::size_t i = 0;
    (
        [&] {
            for (const MENUENTRY& entry : arrParts)
                arrAll[i++] = entry;
        }(),
        ...);
    return arrAll;
}

constexpr const char* s_apszBookmarkNames[] = {"Bookmark 0", "Bookmark 1", "Bookmark 2", "Bookmark 3", "Bookmark 4",
                                               "Bookmark 5", "Bookmark 6", "Bookmark 7", "Bookmark 8", "Bookmark 9"};

// The items of the ten numbered bookmarks, from the command of bookmark 0.
constexpr Rows<10> NumberedBookmarks(UINT nFirst)
{
    Rows<10> arrItems{};
    // Relies on ten consecutive command numbers: nFirst + 3 gets "Bookmark 3".
    for (UINT i = 0; i < arrItems.size(); ++i)
        arrItems[i] = Item(nFirst + i, s_apszBookmarkNames[i]);
    return arrItems;
}

// Shown in the XML menu and in both pop-ups, so a new text or number changes all three.
constexpr Rows<1> s_aParseRow = {Item(ID_XML_PARSE, "&Parse Document")};
constexpr Rows<1> s_aValidateRow = {Item(ID_XML_VALIDATE, "&Validate\tF8")};
constexpr Rows<1> s_aSeparator = {Separator()};
constexpr Rows<1> s_aEnd = {End()};

constexpr Rows<2> s_aUndoRows = {
    Item(ID_EDIT_UNDO, "&Undo\tCtrl+Z"),
    Item(ID_EDIT_REDO, "&Redo\tCtrl+Y"),
};

constexpr Rows<5> s_aClipboardRows = {
    Item(ID_EDIT_CUT, "Cu&t\tCtrl+X"),
    Item(ID_EDIT_COPY, "&Copy\tCtrl+C"),
    Item(ID_EDIT_PASTE, "&Paste\tCtrl+V"),
    Item(ID_EDIT_DELETE, "&Delete\tDel"),
    Item(ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"),
};

constexpr Rows<4> s_aFindRows = {
    Item(ID_EDIT_FIND, "&Find...\tCtrl+F"),
    Item(ID_EDIT_REPEAT, "Find &Next\tF3"),
    Item(ID_EDIT_FIND_PREVIOUS, "Find Previous\tShift+F3"),
    Item(ID_EDIT_REPLACE, "R&eplace...\tCtrl+H"),
};

constexpr Rows<1> s_aMatchingTagRow = {Item(ID_XML_GOTO_MATCHING_TAG, "Go To &Matching Tag\tCtrl+M")};
constexpr Rows<1> s_aGoToLineRow = {Item(ID_EDIT_GOTO_LINE, "&Go To Line...\tCtrl+G")};

constexpr Rows<2> s_aAlignRows = {
    Item(ID_XML_ALIGN, "&Align Document"),
    Item(ID_XML_ALIGN_PROPERTIES, "Alignment Properties"),
};

constexpr Rows<2> s_aFormatRows = {
    Item(ID_XML_FORMAT, "F&ormat Document\tCtrl+Shift+F"),
    Item(ID_XML_LINEARIZE, "&Linearize Document"),
};

// The size has to equal the number of rows. A larger one compiles but leaves zeroed entries at the
// end, which read as MF_ITEM with number 0 and null text; a smaller one does not compile.
constexpr Rows<16> s_aFileMenu = {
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
};

// Three complete pop-ups one after another, each with its own end entry, so that they nest inside
// the Edit menu, which closes after them.
constexpr auto s_aBookmarkMenus = Join(
    Rows<3>{Popup("Bookmarks"), Item(ID_EDIT_CLEAR_BOOKMARKS, "Clear All bookmarks"), Separator()},
    NumberedBookmarks(ID_EDIT_TOGGLE_BOOKMARK0), s_aEnd,
    Rows<1>{Popup("Goto Bookmark")}, NumberedBookmarks(ID_EDIT_GO_BOOKMARK0), s_aEnd,
    Rows<6>{
        Popup("More Bookmarks"),
            Item(ID_EDIT_TOGGLE_BOOKMARK, "Toggle Bookmark"),
            Item(ID_EDIT_NEXT_BOOKMARK, "Next Bookmark"),
            Item(ID_EDIT_PREV_BOOKMARK, "Previous Bookmark"),
            Item(ID_EDIT_CLEAR_ALL_BOOKMARKS, "Clear All Bookmarks"),
        End(),
    });

constexpr Rows<10> s_aViewMenu = {
    Popup("&View"),
        Item(ID_VIEW_TOOLBAR, "&Toolbar"),
        Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
        Separator(),
        Item(ID_VIEW_LINE_NUMBERS, "&Line Numbers"),
        Item(ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++"),
        Item(ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-"),
        Item(ID_VIEW_ZOOM_RESET, "&Reset Zoom\tCtrl+/"),
        Item(ID_VIEW_FONT, "&Font..."),
    End(),
};

constexpr Rows<3> s_aHelpMenu = {
    Popup("&Help"),
        Item(ID_APP_ABOUT, "&About Quillet..."),
    End(),
};

// Find In Tree is not a shared row because its text has a mnemonic here and none in the "Editor"
// pop-up; both carry the same command number.
constexpr auto s_aMainMenu = Join(
    s_aFileMenu,
    Rows<1>{Popup("&Edit")}, s_aUndoRows, s_aSeparator, s_aClipboardRows, s_aSeparator, s_aFindRows, s_aGoToLineRow,
        s_aSeparator, s_aBookmarkMenus, s_aEnd,
    s_aViewMenu,
    Rows<1>{Popup("&XML")}, s_aParseRow, Rows<1>{Item(ID_XML_FIND_IN_TREE, "&Find In Tree")}, s_aMatchingTagRow,
        Rows<1>{Item(ID_XML_CLOSE_TAGS, "&Close Tag Automatically")}, s_aSeparator,
        s_aValidateRow,
        Rows<2>{Item(ID_XML_VALIDATE_AGAINST, "Validate A&gainst...\tShift+F8"),
                Item(ID_XML_XPATH, "&XPath...\tCtrl+Shift+X")},
        s_aSeparator, s_aAlignRows, s_aSeparator, s_aFormatRows, s_aEnd,
    s_aHelpMenu);

// The "Editor" pop-up shows the Edit menu's rows under the XML commands.
constexpr auto s_aPopups = Join(
    Rows<1>{Popup("Tree")}, s_aParseRow, s_aEnd,
    Rows<1>{Popup("Editor")}, s_aParseRow, Rows<1>{Item(ID_XML_FIND_IN_TREE, "Find In Tree")}, s_aMatchingTagRow,
        s_aValidateRow,
        s_aSeparator,
        s_aUndoRows, s_aSeparator, s_aClipboardRows, s_aSeparator, s_aFindRows, s_aSeparator,
        s_aAlignRows, s_aFormatRows, s_aEnd);

} // namespace

CResTable<MENUENTRY> LoadMenuTable(UINT nIDResource)
{
    switch (nIDResource) {
    case IDR_MAINFRAME:
        return {s_aMainMenu.data(), s_aMainMenu.size()};
    case IDR_POPUPS:
        return {s_aPopups.data(), s_aPopups.size()};
    // An empty view has begin() equal to end(), so a loop over it does nothing.
    default:
        return {};
    }
}
