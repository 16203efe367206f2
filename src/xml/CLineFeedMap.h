#pragma once

#include <vector>

// Where the parser's lines lie in the lines of a text that may hold line
// feeds within its lines. The parser starts a line at every line feed, so
// each line feed within a line of the text starts a parser line that is
// only a part of that line.
class CLineFeedMap {
public:
    // One more line feed within the 1-based line nLine, after every one
    // added so far in the text.
    void Add(int nLine);
    bool IsEmpty() const { return m_vecSplitLines.empty(); }
    // The 1-based line of the text that holds parser line nParserLine, and
    // which part of it that is: 0 from the line's start, k after its k-th
    // line feed.
    int LineOf(int nParserLine, int& nPart) const;

private:
    // A line with line feeds of its own, and the parser line where it starts.
    struct SPLITLINE {
        int nParserLine;
        int nLine;
        int nFeeds;
    };

    std::vector<SPLITLINE> m_vecSplitLines;
};
