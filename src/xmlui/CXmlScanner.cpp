// The XML colouring of one line, carried from line to line by a state.

#include "xmlui/CXmlScanner.h"

#include <cstring>

namespace {

const char* const kKeywords[] = {
    "CDATA", "encoding", "href", "ID", "id", "name", "standalone", "type", "value", "version", "xml",
};

// A comment is coloured from its "<" once its second '-' has been read, so
// a scan cut at the visible end reads this many bytes past it.
constexpr int kCommentOpenerTail = 3;

// The lengths of "ID" and "standalone". They must follow the list, since a word outside them is
// turned away before it is compared.
constexpr int kShortestKeyword = 2;
constexpr int kLongestKeyword = 10;

// A '-' or ':' ends a word, so "xml:id" holds two keywords, while "_id" is one word and no
// keyword.
bool IsWordChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
        || ch == '.';
}

int StateColour(ScanState state)
{
    if (state & CXmlScanner::XS_COMMENT)
        return CI_COMMENT;
    if (state & CXmlScanner::XS_STRING)
        return CI_STRING;
    if (state & CXmlScanner::XS_TAG)
        return CI_TAG;
    return CI_TEXT;
}

void AddRun(CColourRuns* pRuns, int nPos, int nColour)
{
    if (pRuns)
        pRuns->Add(nPos, nColour);
}

} // namespace

bool CXmlScanner::IsXmlKeyword(const char* pWord, int nLen)
{
    if (nLen < kShortestKeyword || nLen > kLongestKeyword)
        return false;
    // The word has no terminator of its own, and strncmp alone would take "val" for "value".
    // Looking at index 3 of the keyword finds 'u' instead of the end and refuses it.
    for (const char* pszKeyword : kKeywords)
        if (std::strncmp(pszKeyword, pWord, nLen) == 0 && pszKeyword[nLen] == '\0')
            return true;
    return false;
}

ScanState CXmlScanner::ScanLine(ScanState state, const char* pChars, int nLen, CColourRuns* pRuns)
{
    // EndState reads the last byte, so an empty line must be answered before it is called.
    if (nLen == 0)
        return state & XS_COMMENT;
    if (!pRuns)
        return EndState(state, pChars, nLen);
    ScanCursor cursor;
    cursor.state = state;
    return ScanFrom(cursor, pChars, nLen, nLen, pRuns);
}

// Without runs only the state matters, and only a few bytes can change it:
// in plain text a quote, or a '<' that opens a tag or a comment; in a string
// its closing quote; in a tag a '>' or a blank; in a comment a '>' after two
// dashes. The scan jumps from one such byte to the next.
ScanState CXmlScanner::EndState(ScanState state, const char* c, int n)
{
    int i = 0;
    while (i < n) {
        if (state & XS_STRING) {
            const auto* p = static_cast<const char*>(std::memchr(c + i, '"', size_t(n - i)));
            if (!p)
                break;
            i = int(p - c);
            // A quote after a backslash belongs to the string. At i == 0 this line has no byte
            // before the quote, so it closes a string carried over.
            if (i == 0 || c[i - 1] != '\\')
                state &= ~XS_STRING;
        } else if (state & XS_TAG) {
            while (i < n && c[i] != '>' && c[i] != ' ')
                ++i;
            if (i == n)
                break;
            state &= ~XS_TAG;
        } else if (state & XS_COMMENT) {
            const auto* p = static_cast<const char*>(std::memchr(c + i, '>', size_t(n - i)));
            if (!p)
                break;
            i = int(p - c);
            if (i >= 2 && c[i - 1] == '-' && c[i - 2] == '-')
                state &= ~XS_COMMENT;
        } else {
            while (i < n && c[i] != '"' && c[i] != '<')
                ++i;
            if (i == n)
                break;
            if (c[i] == '"')
                state |= XS_STRING;
            else if (i + 1 == n || c[i + 1] != '!')
                state |= XS_TAG;
            else if (i + 3 < n && c[i + 2] == '-' && c[i + 3] == '-') {
                state |= XS_COMMENT;
                // Moves to the second dash, so the shared ++i continues behind the opener. In
                // "<!-->" the '>' at 4 then closes the comment at once.
                i += 3;
            }
        }
        ++i;
    }
    return c[n - 1] == '\\' ? state : (state & XS_COMMENT);
}

// For <a href="x"> the runs added are tag at 0, text at 3, keyword at 3, text at 7, string at 8
// and text at 11. The keyword comes after the text run at the same place because a word is judged
// only when it ends.
ScanState CXmlScanner::ScanFrom(ScanCursor& cursor, const char* c, int n, int nStop, CColourRuns* pRuns)
{
    if (n == 0)
        return cursor.state & XS_COMMENT;
    ScanState state = cursor.state;
    bool bRestart = cursor.bRestart, bBack = cursor.bBack;
    int nWord = cursor.nWordStart;
    int i = cursor.nPos;
    const auto save = [&] {
        cursor = {i, state, nWord, bRestart, bBack};
        return state;
    };
    for (;; ++i) {
        // A stop inside the line leaves a pending restart in the cursor for the next part. At the
        // line's end the loop goes on, so that this last run is still added.
        if (i == nStop && i < n)
            return save();
        if (bRestart) {
            AddRun(pRuns, bBack ? i - 1 : i, StateColour(state));
            bRestart = bBack = false;
        }
        if (i == n)
            break;
        // An open word is read to its end first, because its run would start further back, where
        // it may still be visible.
        if (pRuns && nWord < 0 && pRuns->IsPastLimit(i - kCommentOpenerTail)) {
            // Nothing further can be seen; the caller does not keep this state.
            pRuns->MarkCut();
            return save();
        }
        if (state & XS_STRING) {
            if (c[i] == '"' && (i == 0 || c[i - 1] != '\\')) {
                state &= ~XS_STRING;
                bRestart = true;
            }
        } else if (state & XS_TAG) {
            if (c[i] == '>' || c[i] == ' ') {
                state &= ~XS_TAG;
                bRestart = true;
            }
        } else if (state & XS_COMMENT) {
            if (i >= 2 && c[i] == '>' && c[i - 1] == '-' && c[i - 2] == '-') {
                state &= ~XS_COMMENT;
                bRestart = true;
            }
        } else if (c[i] == '"') {
            AddRun(pRuns, i, CI_STRING);
            state |= XS_STRING;
        } else if (c[i] == '<' && (i + 1 == n || c[i + 1] != '!')) {
            AddRun(pRuns, i, CI_TAG);
            state |= XS_TAG;
        } else if (i >= 3 && c[i - 3] == '<' && c[i - 2] == '!' && c[i - 1] == '-' && c[i] == '-') {
            AddRun(pRuns, i - 3, CI_COMMENT);
            state |= XS_COMMENT;
        } else if (pRuns) {
            if (IsWordChar(c[i])) {
                if (nWord < 0)
                    nWord = i;
            } else if (nWord >= 0) {
                if (IsXmlKeyword(c + nWord, i - nWord))
                    AddRun(pRuns, nWord, CI_KEYWORD);
                // The byte that ended the word is already plain text, so the next turn starts the
                // run one byte back.
                bRestart = bBack = true;
                nWord = -1;
            }
        }
    }
    // A word that reaches the line's end has no byte after it to trigger the lookup in the loop.
    if (pRuns && nWord >= 0 && IsXmlKeyword(c + nWord, n - nWord))
        AddRun(pRuns, nWord, CI_KEYWORD);
    save();
    return c[n - 1] == '\\' ? state : (state & XS_COMMENT);
}
