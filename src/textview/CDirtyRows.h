#pragma once

#include <climits>

// The rows from a line down to the window's bottom that wait for a paint,
// so that a pass of edits going down the text asks the window for a repaint
// once between paints. A scroll since the request makes it count for nothing.
class CDirtyRows {
public:
    // Rows from nLine down change in the window whose top left is the given
    // row and column; true when they must be asked for, false when they
    // already wait.
    bool Mark(int nLine, int nFirstRow, int nFirstColumn)
    {
        const bool bSameWindow = nFirstRow == m_nFirstRow && nFirstColumn == m_nFirstColumn;
        if (bSameWindow && nLine >= m_nFromLine)
            return false;
        m_nFromLine = nLine;
        m_nFirstRow = nFirstRow;
        m_nFirstColumn = nFirstColumn;
        return true;
    }
    void Painted() { m_nFromLine = INT_MAX; }

private:
    int m_nFromLine = INT_MAX; // INT_MAX: none
    int m_nFirstRow = 0;
    int m_nFirstColumn = 0;
};
