#pragma once

// Steps through the bytes of one line as the caret sees them: a complete
// UTF-8 sequence is one character; word characters are those of CWordRule.
class CTextSteps {
public:
    // Byte index of the character after (before) the one at (ending at) nPos.
    static int NextChar(const char* pChars, int nLen, int nPos);
    static int PrevChar(const char* pChars, int nPos);

    // Blank, tab, line feed, vertical tab, form feed or carriage return.
    static bool IsWhiteSpace(char ch);

    // Word-left and word-right stops within a line: over white space, then a
    // run of word characters or a run of other characters.
    static int WordLeftStop(const char* pChars, int nPos);
    static int WordRightStop(const char* pChars, int nLen, int nPos);
    // Ends of the run of word characters that reaches nPos from the left
    // (from the right).
    static int WordStart(const char* pChars, int nPos);
    static int WordEnd(const char* pChars, int nLen, int nPos);
};
