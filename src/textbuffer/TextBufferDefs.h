#pragma once

#include <cstdint>
#include <string_view>

// Change bits sent to the views with every buffer notification.
constexpr uint32_t VU_WIDTH = 0x0001;     // line lengths changed
constexpr uint32_t VU_LINECOUNT = 0x0002; // the number of lines changed
constexpr uint32_t VU_ONELINE = 0x0100;   // only the given line changed
constexpr uint32_t VU_MARKS = 0x0200;     // only that line's flags changed
constexpr uint32_t VU_RELOAD = 0x1000;    // the whole text was replaced
constexpr uint32_t VU_REWRITE = 0x2000;   // many places changed at once; the hint maps positions

// Line flag bits. Numbered bookmarks are bits 0-9, at most one line each.
constexpr uint32_t LINE_BOOKMARK_0 = 1u << 0;
constexpr uint32_t LINE_BOOKMARK_1 = 1u << 1;
constexpr uint32_t LINE_BOOKMARK_2 = 1u << 2;
constexpr uint32_t LINE_BOOKMARK_3 = 1u << 3;
constexpr uint32_t LINE_BOOKMARK_4 = 1u << 4;
constexpr uint32_t LINE_BOOKMARK_5 = 1u << 5;
constexpr uint32_t LINE_BOOKMARK_6 = 1u << 6;
constexpr uint32_t LINE_BOOKMARK_7 = 1u << 7;
constexpr uint32_t LINE_BOOKMARK_8 = 1u << 8;
constexpr uint32_t LINE_BOOKMARK_9 = 1u << 9;
constexpr uint32_t LINE_FREE_BOOKMARK = 0x80000;

constexpr uint32_t LINE_BOOKMARK(int n) { return 1u << n; }
// Every bookmark bit, numbered and free.
constexpr uint32_t LINE_BOOKMARKS = 0x3FFu | LINE_FREE_BOOKMARK;

// Line-end styles; LINEEND_DETECT is only an argument of LoadText.
constexpr int LINEEND_DETECT = -1;
constexpr int LINEEND_CRLF = 0; // "\r\n"
constexpr int LINEEND_LFCR = 1; // "\n\r"
constexpr int LINEEND_LF = 2;   // "\n"

// The terminators of the styles, by style.
inline constexpr std::string_view LINEEND_TERMINATORS[] = {"\r\n", "\n\r", "\n"};

// The terminator a line ends with, kept in two bits of its flags: 0 is the
// document's own style, so that a text of one style has none of them set;
// otherwise the bits hold the line's own style plus one. The last line has
// no terminator, whatever its bits say.
constexpr int LINE_END_SHIFT = 24;
constexpr uint32_t LINE_END_MASK = 3u << LINE_END_SHIFT;

constexpr uint32_t LineEndBits(int nStyle, int nDocStyle)
{
    return nStyle == nDocStyle ? 0 : static_cast<uint32_t>(nStyle + 1) << LINE_END_SHIFT;
}

constexpr int LineEndStyleIn(uint32_t dwLineFlags, int nDocStyle)
{
    const uint32_t nBits = (dwLineFlags & LINE_END_MASK) >> LINE_END_SHIFT;
    return nBits == 0 ? nDocStyle : static_cast<int>(nBits) - 1;
}

// The same as a terminator, where docLineEnd is the document's.
constexpr std::string_view LineEndTextIn(uint32_t dwLineFlags, std::string_view docLineEnd)
{
    const uint32_t nBits = (dwLineFlags & LINE_END_MASK) >> LINE_END_SHIFT;
    return nBits == 0 ? docLineEnd : LINEEND_TERMINATORS[nBits - 1];
}

// Edit action codes: they name the undo groups.
constexpr int EA_UNSPECIFIED = 0;
constexpr int EA_PASTE = 1;
constexpr int EA_DELETE_SELECTION = 2;
constexpr int EA_CUT = 3;
constexpr int EA_TYPING = 4;
constexpr int EA_BACKSPACE = 5;
constexpr int EA_INDENT = 6;
constexpr int EA_DRAG_DROP = 7;
constexpr int EA_REPLACE = 8;
constexpr int EA_DELETE = 9;
constexpr int EA_AUTO_INDENT = 10;
constexpr int EA_FORMAT = 11;
constexpr int EA_LINEARIZE = 12;

// Undo step flags.
constexpr uint32_t STEP_INSERT = 0x0001;
constexpr uint32_t STEP_GROUP_START = 0x0100;
