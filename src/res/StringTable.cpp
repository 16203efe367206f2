// The program's string table: messages, prompts, tool tips and pane texts.

#include "res/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// Maps resource numbers to the English texts the program shows, from error messages and questions
// to tool tips, status bar texts and command-line help. The texts sit in one constant table of
// number and text pairs, and LoadResString searches it from the top and returns the stored text as
// it stands. Filling in placeholders and splitting a text at its line feeds is therefore left to
// the caller, and the wording of a row and the code that uses it have to change together. Nothing
// is written after the table is set up, so lookups share no changing state and need no order of
// calls.
struct STRINGENTRY {
    // The key of the row. It should occur once in the table: with two rows of the same number the
    // search stops at the earlier one, and the later text is never returned. Some rows give the
    // number itself instead of a name, such as 8619 to 8631 and 57616 to 57619, so a search for a
    // constant's name does not find them.
    UINT nID;
    // Points to a string literal, so the row owns nothing and there is nothing to free. It should
    // not be null: LoadResString would return that null, and its caller could not tell the row
    // from a number that has no string. An empty text would be told apart, since it is a valid
    // pointer to a terminating zero.
    const char* pszText;
};

// Placeholders come in two styles, and a row has to keep the one its caller fills in: %s, as in
// IDS_FIND_NOT_FOUND, or numbered ones, as in IDS_RECOVER_ASK. The number names the argument, not
// its place in the text: IDS_RECOVER_ASK_DISCARD has %2 before %1, and IDS_RECOVER_ASK_UNTITLED
// has %2 alone. In IDS_TREE_READING the last % is a plain percent sign after %1. Some texts are
// pieces to be joined to another: IDS_FILE_CHANGED_LOSES_EDITS starts with a line feed, and
// IDS_SAVE_IN_PLACE_UNSAFE ends with a colon and a space. Long texts are split into adjacent
// literals, which join without a space of their own.
const STRINGENTRY s_aStrings[] = {
    {IDD_ABOUTBOX, "Quillet could not start its components."},
    {IDR_MAINFRAME, "Quillet\n\nQuillet\nQuillet Files (*.xml)\n.xml\nQuillet.Document\nQuillet.Document"},
    {IDS_FIND_NOT_FOUND, "Cannot find string\"%s\""},
    {IDS_GOTO_LINE_PROMPT, "Line (1–%1):"},
    {IDS_FINDING_MATCHING_TAG, "Finding the matching tag"},
    {IDS_NOT_ON_TAG, "The caret is not in the name of a tag."},
    {IDS_NO_MATCHING_TAG, "No tag matches this %1 tag."},
    {IDS_REGEX_INVALID, "The regular expression is not valid: %s."},
    {IDS_REPLACEMENT_INVALID, "The replacement cannot be made: %s."},
    {IDS_PAGE_SETUP_NOT_SAVED, "The page margins could not be saved in the settings."},
    {IDS_VIEW_SETTINGS_NOT_SAVED, "The line numbers and the font of the text could not be saved in the settings."},
    {IDS_FONT_TITLE, "Font"},
    {IDS_FONT_FACE, "&Font:"},
    {IDS_FONT_SIZE, "&Size:"},
    {IDS_MENU_UNDO_FORMAT, "&Undo %s\tCtrl+Z"},
    {IDS_MENU_REDO_FORMAT, "&Redo %s\tCtrl+Y"},
    {IDS_MENU_UNDO_DEFAULT, "&Undo\tCtrl+Z"},
    {IDS_MENU_REDO_DEFAULT, "&Redo\tCtrl+Y"},
    {IDS_RECOVER_ASK, "Recover unsaved changes to %1 (last changed at %2)?"},
    {IDS_RECOVER_CHANGED, "%1 has changed on disk since its unsaved changes were recorded: they cannot be "
                          "applied to it."},
    {IDS_RECOVER_NOT_WRITTEN, "Unsaved changes to %1 cannot be kept safe from a crash.\n%2"},
    {IDS_RECOVER_UNREADABLE, "%1 cannot be read: %2."},
    {IDS_RECOVER_ASK_DISCARD, "Its unsaved changes (last changed at %2) can only be applied to it as it was. "
                              "Discard them?\n\nAnswer No to keep them, for instance if the file is on a drive "
                              "not mounted yet: they are offered again once %1 can be read."},
    {IDS_RECOVER_ASK_UNTITLED, "Recover its unsaved text (last changed at %2) as a new untitled document?"},
    {IDS_RECOVER_ASK_KEPT, "They are kept in %1 (last changed at %2). Discard them?\n\nAnswer No to keep them "
                           "there: they are offered again whenever the file is opened."},
    {IDS_RECOVER_DAMAGED, "The record of unsaved changes to %1 is damaged from byte %2 on. The changes recorded "
                          "before it are recovered; those after it are lost."},
    {IDS_NO_SAX_READER, "Can't create SAX Reader!"},
    {IDS_XML_ERROR_TITLE, "XML Error"},
    {IDS_PANE_READ_ONLY, "Read-only"},
    {IDS_PANE_MODIFIED, "Modified"},
    {IDS_OPENING, "Opening %1"},
    {IDS_PARSING, "Parsing %1"},
    {IDS_PARSE_CANCELLED, "Parse cancelled: the tree ends at line %1"},
    {IDS_PARSE_CANCELLED_EMPTY, "Parse cancelled: the tree is empty"},
    {IDS_READING_TREE_OF, "Reading the tree of %1"},
    {IDS_TREE_READING, "Reading the tree\u2026 %1%"},
    {IDS_TREE_PARTIAL, "Partial tree: reading stopped at line %1"},
    {IDS_TREE_PARTIAL_EMPTY, "Partial tree: reading stopped before the first element"},
    {IDS_VALIDATING, "Validating %1"},
    {IDS_NOT_REGULAR_FILE, "It is not a regular file."},
    {IDS_NEW_FILE_TITLE, "%1 (new file)"},
    {IDS_NEW_FILE_MESSAGE, "New file %1: Save creates it."},
    {IDS_CMDLINE_UNKNOWN_OPTION, "unknown option '%1'"},
    {IDS_CMDLINE_EXTRA_FILE, "one file at a time: '%1' is one too many"},
    {IDS_CMDLINE_USAGE, "Usage: quillet [OPTION]... [FILE]\nTry 'quillet --help' for more information."},
    {IDS_CMDLINE_HELP, "Usage: quillet [OPTION]... [FILE]\n"
                       "Edit FILE, or a new untitled document, as XML text beside its element tree.\n"
                       "A FILE that does not exist yet opens as a new, empty document; Save creates it.\n"
                       "\n"
                       "  --help     display this help and exit\n"
                       "  --version  output version information and exit\n"
                       "  --         take every argument after it as a file name\n"
                       "\n"
                       "Qt's own options, such as -platform, -style or -display, are accepted too."},
    {IDS_CMDLINE_VERSION, "quillet (Quillet) %1"},
    {IDS_SAVE_UNENCODABLE, "The character %1 cannot be saved in %2, so nothing was written. Save the file in UTF-8 "
                           "instead?"},
    {IDS_SAVE_UNWRITABLE_ENCODING, "The file declares the encoding %1, which Quillet cannot save in, so nothing was "
                                   "written. Save the file in UTF-8 instead?"},
    {IDS_FILE_CHANGED_SAVE, "%1 has been changed by another program since it was opened or saved. Save over it?"},
    {IDS_FILE_CHANGED_RELOAD, "%1 has been changed by another program. Reload it?"},
    {IDS_FILE_CHANGED_LOSES_EDITS, "\nYour unsaved changes to it would be lost."},
    {IDS_FILE_DELETED, "%1 has been deleted by another program."},
    {IDS_NO_MEMORY, "Not enough memory to complete this command."},
    {IDS_COMMAND_FAILED, "The command could not be completed."},
    {IDS_COMMAND_NOT_UNDONE, "\nWhat it had changed before it failed could not all be undone: see the text."},
    {IDS_SAVE_IN_PLACE_UNSAFE, "Its folder does not allow new files, so it would be written in place, but its text "
                               "could not be kept safe from a crash first: "},
    {IDS_SAVE_IN_PLACE_INCOMPLETE, "\nIts folder does not allow new files, so it was being written in place and "
                                   "is incomplete now. The text is still here, and in its recovery file."},
    {8619, "Unknown"},
    {8620, "Paste"},
    {8621, "Delete Selection"},
    {8622, "Cut"},
    {8623, "Delete"},
    {8624, "Typing"},
    {8625, "Backspace"},
    {8626, "Indent"},
    {8627, "Drag And Drop"},
    {8628, "Replace"},
    {8629, "Auto Indent"},
    {8630, "Format"},
    {8631, "Linearize"},
    {ID_XML_PARSE, "Parse the document and rebuild the element tree\nParse Document"},
    {ID_XML_FIND_IN_TREE, "Find XML element in the tree\nFind In Tree"},
    {ID_XML_ALIGN, "Indent the whole text\nAlign Document"},
    {ID_XML_ALIGN_PROPERTIES, "Specify indent symbols\nAlignment Properties"},
    {ID_XML_FORMAT, "Put each piece of markup between elements on a line of its own, indented by its depth\nFormat Document"},
    {ID_XML_GOTO_MATCHING_TAG, "Go to the end tag of the start tag at the caret, or to the start tag of its end tag\nGo To Matching Tag"},
    {ID_XML_CLOSE_TAGS, "Complete the end tag of the open element when </ is typed\nClose Tag Automatically"},
    {ID_XML_LINEARIZE, "Take out the whitespace between elements' markup, making the document one line\nLinearize Document"},
    {IDS_FORMAT_PROGRESS, "Format Progress"},
    {IDS_LINEARIZE_PROGRESS, "Linearize Progress"},
    {IDS_LAYOUT_ENCODING,
     "Format Document and Linearize Document work on UTF-8 text; this document declares another encoding, so nothing was changed."},
    {ID_RESULT_NEXT, "Go to the next result\nNext Result"},
    {ID_RESULT_PREV, "Go to the previous result\nPrevious Result"},
    {ID_XML_VALIDATE, "Check the document against the DTD or schema it names\nValidate"},
    {ID_XML_VALIDATE_AGAINST, "Check the document against a schema file you choose\nValidate Against"},
    {ID_XML_XPATH, "Query the document with an XPath expression\nXPath"},
    {ID_EDIT_DELETE, "Erase the selection or the next character\nDelete"},
    {ID_EDIT_FIND_PREVIOUS, "Find the specified text upward\nFind Previous"},
    {ID_EDIT_GOTO_LINE, "Move the caret to a line you choose, or to a character of it\nGo To Line"},
    {ID_EDIT_CLEAR_BOOKMARKS, "Remove the numbered bookmarks\nClear All Bookmarks"},
    {ID_EDIT_TOGGLE_BOOKMARK, "Toggle bookmark\nToggle Bookmark"},
    {ID_EDIT_NEXT_BOOKMARK, "Next bookmark\nNext Bookmark"},
    {ID_EDIT_PREV_BOOKMARK, "Previous bookmark\nPrevious Bookmark"},
    {ID_EDIT_CLEAR_ALL_BOOKMARKS, "Clear All Bookmarks\nClear All Bookmarks"},
    {ID_INDICATOR_READ, "Read-only"},
    {ID_INDICATOR_CRLF, "========"},
    {ID_INDICATOR_ENCODING, "========"},
    {ID_INDICATOR_POSITION, "============"},
    {AFX_IDS_APP_TITLE, "Quillet"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the document\nClose"},
    {ID_FILE_SAVE, "Save the document\nSave"},
    {ID_FILE_SAVE_AS, "Save the document under a new name\nSave As"},
    {ID_FILE_CONVERT_UTF8, "Change the document's encoding and its declaration to UTF-8\nConvert to UTF-8"},
    {ID_FILE_PAGE_SETUP, "Change the page margins\nPage Setup"},
    {ID_FILE_PRINT_SETUP, "Choose the printer and its options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Show the pages as they will be printed\nPrint Preview"},
    {57616, "Open this document"},
    {57617, "Open this document"},
    {57618, "Open this document"},
    {57619, "Open this document"},
    {ID_EDIT_COPY, "Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_CUT, "Move the selection to the clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert the clipboard text\nPaste"},
    {ID_EDIT_REPEAT, "Find the specified text downward\nFind Next"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the whole document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last change\nUndo"},
    {ID_EDIT_REDO, "Redo the change undone last\nRedo"},
    {ID_APP_ABOUT, "Show the program's name and version\nAbout"},
    {ID_APP_EXIT, "Quit the program, asking to save the document\nExit"},
    {ID_NEXT_PANE, "Move to the next pane\nNext Pane"},
    {ID_PREV_PANE, "Move to the previous pane\nPrevious Pane"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nStatus Bar"},
    {ID_VIEW_LINE_NUMBERS, "Show or hide the number of each line beside the text\nLine Numbers"},
    {ID_VIEW_ZOOM_IN, "Make the text larger\nZoom In"},
    {ID_VIEW_ZOOM_OUT, "Make the text smaller\nZoom Out"},
    {ID_VIEW_ZOOM_RESET, "Show the text in its usual size\nReset Zoom"},
    {ID_VIEW_FONT, "Choose the fixed-width font of the text and its size\nFont"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Cannot open %1.\n%2"},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Cannot save %1.\n%2"},
    {AFX_IDP_FAILED_TO_START_PRINT, "Cannot print to %1.\n%2"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*)"},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {IDS_NAME_XML_TEXT, "XML text"},
    {IDS_NAME_ELEMENT_TREE, "Element tree"},
    {IDS_NAME_MESSAGE_PANE, "Message"},
    {IDS_NAME_POSITION_PANE, "Caret position"},
    {IDS_NAME_LINE_END_PANE, "Line end"},
    {IDS_NAME_OVERWRITE_PANE, "Overwrite mode"},
    {IDS_NAME_READ_ONLY_PANE, "Document state"},
    {IDS_NAME_CAPS_PANE, "Caps Lock"},
    {IDS_NAME_NUM_PANE, "Num Lock"},
    {IDS_NAME_SCROLL_PANE, "Scroll Lock"},
};

} // namespace

// Works for any number, listed or not, and does not tell a command's string from other texts.
// LoadResString(8620) gives "Paste", with no line feed in it, while ID_FILE_NEW gives "Create a
// new document", a line feed and "New". A caller that wants the tool tip has to look for the line
// feed and allow for its absence, as in the rows 57616 to 57619. A line feed is not always that
// separator either: in IDS_CMDLINE_HELP and AFX_IDP_FAILED_TO_OPEN_DOC it is a plain line break,
// and in the IDR_MAINFRAME text it parts seven fields, the second of them empty.
const char* LoadResString(UINT nID)
{
    // One past the last row: it serves as the "not found" answer of the search below and must not
    // be dereferenced.
    const auto* pEnd = std::end(s_aStrings);
    // A linear search, so rows may stand in any order and a new one can go beside its relatives. A
    // binary search here would first need the table sorted by number. The cost grows with the
    // row's position, and a number without a string costs a pass over the whole table, which
    // matters only to a caller that looks up texts in a tight loop.
    const auto* p = std::find_if(std::begin(s_aStrings), pEnd, [nID](const STRINGENTRY& e) { return e.nID == nID; });
    // The test against pEnd has to come before the row is read. The pointer returned is the
    // literal's own, not a copy: it stays valid until the program ends, may be kept, and must be
    // neither freed nor written to. Callers have to check for null before using it as a string.
    return p != pEnd ? p->pszText : nullptr;
}
