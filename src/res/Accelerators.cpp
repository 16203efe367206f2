// The key tables of the main window and of the text view.

#include "res/Accelerators.h"

#include <iterator>

namespace {

// Keeps the program's keyboard shortcuts as two constant arrays pairing a key sequence with a
// command number, and hands one out by resource number. Nothing is parsed or checked here: the key
// texts go out as written. Eight keys, those for undo, cut, copy and paste, stand in both arrays
// with the same command, so a change to one of them has to be made twice to keep the arrays in
// agreement.
const ACCELENTRY s_aMainKeys[] = {
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
    {"F4", ID_RESULT_NEXT},
    {"Shift+F4", ID_RESULT_PREV},
    {"F8", ID_XML_VALIDATE},
    {"Shift+F8", ID_XML_VALIDATE_AGAINST},
    {"Ctrl+Shift+X", ID_XML_XPATH},
    {"Ctrl+Shift+F", ID_XML_FORMAT},
};

// Several keys may share a command, as Ctrl+Z and Alt+Backspace do, but no key appears twice here.
// The digit keys add their digit to a base number: Ctrl+7 gives ID_EDIT_TOGGLE_BOOKMARK0 + 7 and
// Alt+7 gives ID_EDIT_GO_BOOKMARK0 + 7. Both groups therefore need ten consecutive numbers in the
// order of the digits; renumbering one command alone would send its key to another.
const ACCELENTRY s_aViewKeys[] = {
    {"Left", ID_EDIT_CHAR_LEFT},
    {"Shift+Left", ID_EDIT_EXT_CHAR_LEFT},
    {"Right", ID_EDIT_CHAR_RIGHT},
    {"Shift+Right", ID_EDIT_EXT_CHAR_RIGHT},
    {"Ctrl+Left", ID_EDIT_WORD_LEFT},
    {"Ctrl+Shift+Left", ID_EDIT_EXT_WORD_LEFT},
    {"Ctrl+Right", ID_EDIT_WORD_RIGHT},
    {"Ctrl+Shift+Right", ID_EDIT_EXT_WORD_RIGHT},
    {"Up", ID_EDIT_LINE_UP},
    {"Shift+Up", ID_EDIT_EXT_LINE_UP},
    {"Down", ID_EDIT_LINE_DOWN},
    {"Shift+Down", ID_EDIT_EXT_LINE_DOWN},
    {"Ctrl+Up", ID_EDIT_SCROLL_UP},
    {"Ctrl+Down", ID_EDIT_SCROLL_DOWN},
    {"PgUp", ID_EDIT_PAGE_UP},
    {"Shift+PgUp", ID_EDIT_EXT_PAGE_UP},
    {"PgDown", ID_EDIT_PAGE_DOWN},
    {"Shift+PgDown", ID_EDIT_EXT_PAGE_DOWN},
    {"End", ID_EDIT_LINE_END},
    {"Shift+End", ID_EDIT_EXT_LINE_END},
    {"Home", ID_EDIT_HOME},
    {"Shift+Home", ID_EDIT_EXT_HOME},
    {"Ctrl+Home", ID_EDIT_TEXT_BEGIN},
    {"Ctrl+Shift+Home", ID_EDIT_EXT_TEXT_BEGIN},
    {"Ctrl+End", ID_EDIT_TEXT_END},
    {"Ctrl+Shift+End", ID_EDIT_EXT_TEXT_END},
    {"Ctrl+A", ID_EDIT_SELECT_ALL},
    {"Ctrl+0", ID_EDIT_TOGGLE_BOOKMARK0 + 0}, {"Ctrl+1", ID_EDIT_TOGGLE_BOOKMARK0 + 1}, {"Ctrl+2", ID_EDIT_TOGGLE_BOOKMARK0 + 2},
    {"Ctrl+3", ID_EDIT_TOGGLE_BOOKMARK0 + 3}, {"Ctrl+4", ID_EDIT_TOGGLE_BOOKMARK0 + 4}, {"Ctrl+5", ID_EDIT_TOGGLE_BOOKMARK0 + 5},
    {"Ctrl+6", ID_EDIT_TOGGLE_BOOKMARK0 + 6}, {"Ctrl+7", ID_EDIT_TOGGLE_BOOKMARK0 + 7}, {"Ctrl+8", ID_EDIT_TOGGLE_BOOKMARK0 + 8},
    {"Ctrl+9", ID_EDIT_TOGGLE_BOOKMARK0 + 9},
    {"Alt+0", ID_EDIT_GO_BOOKMARK0 + 0}, {"Alt+1", ID_EDIT_GO_BOOKMARK0 + 1}, {"Alt+2", ID_EDIT_GO_BOOKMARK0 + 2},
    {"Alt+3", ID_EDIT_GO_BOOKMARK0 + 3}, {"Alt+4", ID_EDIT_GO_BOOKMARK0 + 4}, {"Alt+5", ID_EDIT_GO_BOOKMARK0 + 5},
    {"Alt+6", ID_EDIT_GO_BOOKMARK0 + 6}, {"Alt+7", ID_EDIT_GO_BOOKMARK0 + 7}, {"Alt+8", ID_EDIT_GO_BOOKMARK0 + 8},
    {"Alt+9", ID_EDIT_GO_BOOKMARK0 + 9},
    {"Ctrl+F2", ID_EDIT_TOGGLE_BOOKMARK},
    {"F2", ID_EDIT_NEXT_BOOKMARK},
    {"Shift+F2", ID_EDIT_PREV_BOOKMARK},
    {"Ctrl+Shift+F2", ID_EDIT_CLEAR_ALL_BOOKMARKS},
    {"Ctrl+F", ID_EDIT_FIND},
    {"Ctrl+H", ID_EDIT_REPLACE},
    {"F3", ID_EDIT_REPEAT},
    {"Shift+F3", ID_EDIT_FIND_PREVIOUS},
    {"Ctrl+G", ID_EDIT_GOTO_LINE},
    {"Ctrl+M", ID_XML_GOTO_MATCHING_TAG},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+Y", ID_EDIT_REDO},
    {"Del", ID_EDIT_DELETE},
    {"Backspace", ID_EDIT_DELETE_BACK},
    {"Ctrl+Backspace", ID_EDIT_DELETE_WORD_BACK},
    {"Ctrl+Del", ID_EDIT_DELETE_WORD},
    {"Ins", ID_EDIT_SWITCH_OVRMODE},
    {"Tab", ID_EDIT_TAB},
    {"Shift+Tab", ID_EDIT_UNTAB},
    // Plus is a shifted key on many keyboards; = is the same key unshifted.
    {"Ctrl++", ID_VIEW_ZOOM_IN},
    {"Ctrl+Shift++", ID_VIEW_ZOOM_IN},
    {"Ctrl+=", ID_VIEW_ZOOM_IN},
    {"Ctrl+-", ID_VIEW_ZOOM_OUT},
    // Ctrl+0 is bookmark 0's.
    {"Ctrl+/", ID_VIEW_ZOOM_RESET},
};

} // namespace

// Picks the array by a plain switch, so there is no file to read and no failure to report apart
// from the empty result.
CResTable<ACCELENTRY> LoadAccelTable(UINT nIDResource)
{
    switch (nIDResource) {
    case IDR_MAINFRAME:
        // The array has static storage, so its address stays valid while the program runs.
        // std::size takes the count from the array itself, 20 rows here, so an added row is
        // counted without another edit.
        return {s_aMainKeys, std::size(s_aMainKeys)};
    case IDR_VIEW_KEYS:
        return {s_aViewKeys, std::size(s_aViewKeys)};
    default:
        // An unknown number gives a value-initialized table instead of an error.
        return {};
    }
}
