#pragma once

#include <string>

// Screen columns of one line's characters: a tab runs to the next tab stop,
// a character is one column (two when East Asian wide). Positions are byte
// indexes; a multi-byte character is passed whole.
class CLineLayout {
public:
    // Column where the character at byte n starts.
    static int ColumnOfChar(const char* pChars, int nLen, int n, int nTabWidth);
    // Width of the whole line in columns.
    static int LineColumns(const char* pChars, int nLen, int nTabWidth);
    // Position for a wanted column: after a character whose cell ends there,
    // after a tab when the column lies less than half a tab before its end.
    static int CharAtColumn(const char* pChars, int nLen, int nTarget, int nTabWidth);
    // The same, walking on from character nFrom, which starts at nColumn,
    // below the target.
    static int CharAtColumnFrom(const char* pChars, int nLen, int nFrom, int nColumn, int nTarget, int nTabWidth);
    // Position of the character whose cells cover the column (line end past it).
    static int CharCoveringColumn(const char* pChars, int nLen, int nTarget, int nTabWidth);
    // The same, walking on from character nFrom at column nColumn, which
    // becomes the column where the found character starts.
    static int CharCoveringColumnFrom(const char* pChars, int nLen, int nFrom, int& nColumn, int nTarget,
                                      int nTabWidth);
    // Walks on from the character at byte i, which starts at column c with
    // nChars characters before it, to the first character that starts at or
    // after byte nStop (or the line end). Plain ASCII goes eight bytes a step.
    static void Advance(const char* pChars, int nLen, int nStop, int nTabWidth, int& i, int& c, int& nChars);
    // The characters [nStart, nStart + nCount) with tabs turned into blanks up
    // to their tab stops, counted from the start of the line.
    static void ExpandTabs(const char* pChars, int nLen, int nStart, int nCount, int nTabWidth, std::string& strOut);
    // The same for a piece whose first character is known to start at nColumn.
    static void ExpandTabsFrom(const char* pChars, int nStart, int nCount, int nColumn, int nTabWidth,
                               std::string& strOut);
};
