// The checkpoints of the view's long lines, by line.

#include "textview/CLongLineTable.h"

#include <utility>

CLineCheckpoints* CLongLineTable::Find(int nLine)
{
    const auto it = m_mapLines.find(nLine);
    return it == m_mapLines.end() ? nullptr : &it->second;
}

void CLongLineTable::Changed(int nLine, int nByte, int nDelta)
{
    if (auto it = m_mapLines.find(nLine); it != m_mapLines.end())
        it->second.ForgetFrom(nByte);
    if (nDelta == 0)
        return;
    // Removed lines lose their checkpoints; later lines move with the text.
    std::map<int, CLineCheckpoints> mapMoved;
    for (auto it = m_mapLines.upper_bound(nLine); it != m_mapLines.end();) {
        auto node = m_mapLines.extract(it++);
        if (nDelta < 0 && node.key() <= nLine - nDelta)
            continue;
        node.key() += nDelta;
        // Renumbered nodes wait in a second map, so the loop cannot meet one again under its
        // raised key.
        mapMoved.insert(std::move(node));
    }
    m_mapLines.merge(mapMoved);
}
