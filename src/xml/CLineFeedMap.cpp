// Mapping the parser's lines back to the text's when lines hold line feeds of
// their own.

#include "xml/CLineFeedMap.h"

#include <algorithm>

void CLineFeedMap::Add(int nLine)
{
    // Feeds arrive in text order, so only the last entry can be for this line.
    if (!m_vecSplitLines.empty() && m_vecSplitLines.back().nLine == nLine) {
        ++m_vecSplitLines.back().nFeeds;
        return;
    }
    int nFeedsBefore = 0;
    if (!m_vecSplitLines.empty()) {
        const SPLITLINE& last = m_vecSplitLines.back();
        nFeedsBefore = last.nParserLine - last.nLine + last.nFeeds;
    }
    m_vecSplitLines.push_back({nLine + nFeedsBefore, nLine, 1});
}

int CLineFeedMap::LineOf(int nParserLine, int& nPart) const
{
    nPart = 0;
    const auto it = std::upper_bound(m_vecSplitLines.begin(), m_vecSplitLines.end(), nParserLine,
                                     [](int nWanted, const SPLITLINE& split) { return nWanted < split.nParserLine; });
    // Parser lines before the first split line equal the text's.
    if (it == m_vecSplitLines.begin())
        return nParserLine;
    const SPLITLINE& split = *(it - 1);
    if (nParserLine <= split.nParserLine + split.nFeeds) {
        nPart = nParserLine - split.nParserLine;
        return split.nLine;
    }
    return nParserLine - (split.nParserLine - split.nLine) - split.nFeeds;
}
