#pragma once

#include <string_view>

class CTextBuffer;

// Reads a buffer's text forward from a position, byte by byte, with one
// line feed between lines, for at most a given number of bytes: what a
// result row shows is read from the text near its node, never far.
// Positions are 0-based lines and 1-based columns in characters, as the
// parser counts them (a tab is one).
class CTextCursor {
public:
    CTextCursor(const CTextBuffer& text, int nLine, int nColumn, size_t nMaxBytes);

    bool AtEnd() const { return m_nLeft == 0 || m_nLine >= m_nLines; }
    // The byte at the cursor ('\n' at a line end); 0 at the end.
    char Peek() const;
    void Next();
    // The text at the cursor starts with str (within the current line).
    bool LooksAt(std::string_view str) const;
    void Skip(size_t nBytes);
    // Moves past the next str; false when the end came first.
    bool SkipPast(std::string_view str);
    int Line() const { return m_nLine; }
    int Column() const;

private:
    const CTextBuffer& m_text;
    const int m_nLines;
    int m_nLine;
    int m_nChar;
    std::string_view m_strLine;
    size_t m_nLeft;
};
