/*
 * Gives commands, strings, dialogs, controls and resource tables their numbers, so that one number
 * ties a command to its texts and its toolbar button. LoadResString and LoadToolBar look things up
 * by these constants, and a command's prompt and tool tip are stored in the string table under the
 * command's own number. A new command or string therefore needs a number that neither group has
 * taken.
 */
#pragma once

// Numbers of commands, strings, menus, key tables, toolbars and dialogs.
// The framework's own numbers keep their well-known names.

using UINT = unsigned int;

// Resources that share one number
constexpr UINT IDR_MAINFRAME = 128;   // main menu, key table, toolbar, icon, template
constexpr UINT IDR_POPUPS = 135;      // the "Tree" and "Editor" pop-up menus
constexpr UINT IDR_VIEW_KEYS = 22901; // the text view's own key table
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_FIND = 8601;
constexpr UINT IDD_REPLACE = 8602;

// Controls of the Find and Replace dialogs (1 and 2 are OK and Cancel)
constexpr UINT IDC_WHOLE_WORD = 8603;
constexpr UINT IDC_MATCH_CASE = 8604;
constexpr UINT IDC_FIND_WHAT = 8605;
// 8606, the number between this control and the one before, belongs to the string
// IDS_FIND_NOT_FOUND.
constexpr UINT IDC_REPLACE = 8607;
constexpr UINT IDC_REPLACE_ALL = 8608;
constexpr UINT IDC_REPLACE_WITH = 8609;
constexpr UINT IDC_FIND_NEXT = 8610;
constexpr UINT IDC_DIRECTION_UP = 8611;
constexpr UINT IDC_DIRECTION_DOWN = 8612;
constexpr UINT IDC_SCOPE_SELECTION = 8613;
constexpr UINT IDC_SCOPE_WHOLE_FILE = 8614;

// File
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PAGE_SETUP = 57605;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_FILE_MRU_FIRST = 57616;
// The same number as ID_FILE_MRU_FIRST, since the first recent file opens the range. Up to
// ID_FILE_MRU_LAST there is room for 57631 - 57616 + 1 = 16 files; the string table has prompts
// for the first four.
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_LAST = 57631;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;

// Edit
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_FIND = 57636;
constexpr UINT ID_EDIT_PASTE = 57637;
// This is Find Next: its string promises a search downward. The upward search is
// ID_EDIT_FIND_PREVIOUS, numbered apart at 37126.
constexpr UINT ID_EDIT_REPEAT = 57640;
constexpr UINT ID_EDIT_REPLACE = 57641;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_EDIT_DELETE = 37000;
constexpr UINT ID_EDIT_DELETE_BACK = 37001;
constexpr UINT ID_EDIT_DELETE_WORD_BACK = 37002;
constexpr UINT ID_EDIT_TAB = 37003;
constexpr UINT ID_EDIT_UNTAB = 37004;
constexpr UINT ID_EDIT_SWITCH_OVRMODE = 37005;
constexpr UINT ID_EDIT_FIND_PREVIOUS = 37126;

// Caret moves of the text view; each odd number extends the selection.
constexpr UINT ID_EDIT_CHAR_LEFT = 37100;
// One more than the plain move: 37100 + 1 = 37101. A new move needs a free even number and the odd
// one after it to keep this rule.
constexpr UINT ID_EDIT_EXT_CHAR_LEFT = 37101;
constexpr UINT ID_EDIT_CHAR_RIGHT = 37102;
constexpr UINT ID_EDIT_EXT_CHAR_RIGHT = 37103;
constexpr UINT ID_EDIT_WORD_LEFT = 37104;
constexpr UINT ID_EDIT_EXT_WORD_LEFT = 37105;
constexpr UINT ID_EDIT_WORD_RIGHT = 37106;
constexpr UINT ID_EDIT_EXT_WORD_RIGHT = 37107;
constexpr UINT ID_EDIT_LINE_UP = 37108;
constexpr UINT ID_EDIT_EXT_LINE_UP = 37109;
constexpr UINT ID_EDIT_LINE_DOWN = 37110;
constexpr UINT ID_EDIT_EXT_LINE_DOWN = 37111;
// The two scroll commands are no such pair. 37113 is odd but scrolls the other way, so code that
// takes the lowest bit for "extend" has to leave both out.
constexpr UINT ID_EDIT_SCROLL_UP = 37112;
constexpr UINT ID_EDIT_SCROLL_DOWN = 37113;
constexpr UINT ID_EDIT_PAGE_UP = 37114;
constexpr UINT ID_EDIT_EXT_PAGE_UP = 37115;
constexpr UINT ID_EDIT_PAGE_DOWN = 37116;
constexpr UINT ID_EDIT_EXT_PAGE_DOWN = 37117;
constexpr UINT ID_EDIT_LINE_END = 37118;
constexpr UINT ID_EDIT_EXT_LINE_END = 37119;
constexpr UINT ID_EDIT_HOME = 37120;
constexpr UINT ID_EDIT_EXT_HOME = 37121;
constexpr UINT ID_EDIT_TEXT_BEGIN = 37122;
constexpr UINT ID_EDIT_EXT_TEXT_BEGIN = 37123;
constexpr UINT ID_EDIT_TEXT_END = 37124;
constexpr UINT ID_EDIT_EXT_TEXT_END = 37125;

// Bookmarks
constexpr UINT ID_EDIT_TOGGLE_BOOKMARK0 = 37200; // ... 37209
// Bookmark n, from 0 to 9, has the commands 37200 + n and 37210 + n: bookmark 3 is toggled by
// 37203 and reached by 37213. Neither range can grow, because 37209 is followed by this number and
// 37219 by ID_EDIT_CLEAR_BOOKMARKS.
constexpr UINT ID_EDIT_GO_BOOKMARK0 = 37210;     // ... 37219
constexpr UINT ID_EDIT_CLEAR_BOOKMARKS = 37220;
constexpr UINT ID_EDIT_TOGGLE_BOOKMARK = 37223;
constexpr UINT ID_EDIT_NEXT_BOOKMARK = 37224;
constexpr UINT ID_EDIT_PREV_BOOKMARK = 37225;
constexpr UINT ID_EDIT_CLEAR_ALL_BOOKMARKS = 37226;

// View
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;

// XML
constexpr UINT ID_XML_PARSE = 32789;
constexpr UINT ID_XML_FIND_IN_TREE = 32790;
constexpr UINT ID_XML_ALIGN = 32794;
constexpr UINT ID_XML_ALIGN_PROPERTIES = 32795;

// Alignment dialogs and their controls
constexpr UINT IDD_ALIGN_PROPERTIES = 102;
constexpr UINT IDC_INDENT_TAB = 1000;
constexpr UINT IDC_INDENT_SPACES = 1001;
constexpr UINT IDC_INDENT_SPACE_COUNT = 1003;
constexpr UINT IDD_ALIGN_PROGRESS = 137;
constexpr UINT IDC_ALIGN_PROGRESS = 1004;
constexpr UINT IDC_ALIGN_START = 1006;
constexpr UINT IDC_OK = 1;
constexpr UINT IDC_CANCEL = 2;

// Status-bar panes
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_READ = 37901;
// The strings of this pane and the next are rows of 8 and 12 equals signs, not words to show as
// the other indicators have.
constexpr UINT ID_INDICATOR_CRLF = 37902;
constexpr UINT ID_INDICATOR_POSITION = 37903;
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;
constexpr UINT ID_INDICATOR_OVR = 59140;

// Strings
constexpr UINT AFX_IDS_APP_TITLE = 57344;
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
constexpr UINT AFX_IDS_OPENFILE = 61440;
constexpr UINT AFX_IDS_UNTITLED = 61443;
constexpr UINT AFX_IDS_SAVEFILE = 61444;
constexpr UINT AFX_IDS_ALLFILTER = 61446;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61458;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61441;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61442;
constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 61704;
constexpr UINT AFX_IDP_PARSE_INT = 61712;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714;
constexpr UINT IDS_FIND_NOT_FOUND = 8606;
constexpr UINT IDS_PAGE_SETUP_NOT_SAVED = 8640;
constexpr UINT IDS_MENU_UNDO_FORMAT = 8615;
constexpr UINT IDS_MENU_REDO_FORMAT = 8616;
constexpr UINT IDS_MENU_UNDO_DEFAULT = 8617;
// The numbers right after this one, 8619 to 8629, are taken too: the string table lists them
// without a name.
constexpr UINT IDS_MENU_REDO_DEFAULT = 8618;
constexpr UINT IDS_RECOVER_ASK = 8660;
constexpr UINT IDS_RECOVER_CHANGED = 8661;
constexpr UINT IDS_RECOVER_NOT_WRITTEN = 8662;
