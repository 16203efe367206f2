// The depth each line is aligned to, read from the depth map going down the
// text.

#include "align/CAlignDepths.h"

#include "xml/CLineDepthMap.h"

// Keys run from 1 (buffer line 0) to N; past N every line is at depth 0.
int CAlignDepths::Entry(int nKey) const
{
    int nDepth = -1;
    if (nKey > m_nLines)
        return 0;
    m_map.Lookup(nKey, nDepth);
    return nDepth;
}

int CAlignDepths::DepthOf(int nLine)
{
    if (nLine > m_nFoundLine) {
        int nKey = nLine + 1;
        int nDepth = Entry(nKey);
        while (nDepth < 0)
            nDepth = Entry(++nKey);
        m_nFoundLine = nKey - 1;
        m_nFoundDepth = nDepth;
    }
    return m_nFoundDepth;
}
