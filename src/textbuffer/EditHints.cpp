// Moving a kept position across an insertion or a removal.

#include "textbuffer/EditHints.h"

#include "textbuffer/TextRewrite.h"

#include <algorithm>

// A position exactly at the insertion point stays before the inserted text.
void CInsertHint::AdjustPoint(CPoint& pt) const
{
    if (pt.y < ptFrom.y)
        return;
    if (pt.y > ptFrom.y)
        pt.y += ptTo.y - ptFrom.y;
    else if (pt.x > ptFrom.x)
        pt = CPoint(ptTo.x + (pt.x - ptFrom.x), ptTo.y);
}

// A position inside the removed range collapses to its start; one behind it
// on the last removed line joins the first line.
void CRemoveHint::AdjustPoint(CPoint& pt) const
{
    if (pt.y < ptFrom.y)
        return;
    if (pt.y > ptTo.y)
        pt.y -= ptTo.y - ptFrom.y;
    else if (pt.y == ptTo.y && pt.x >= ptTo.x)
        pt = CPoint(ptFrom.x + (pt.x - ptTo.x), ptFrom.y);
    else if (pt.y == ptFrom.y)
        pt.x = std::min(pt.x, ptFrom.x);
    else
        pt = ptFrom;
}

void CRewriteHint::AdjustPoint(CPoint& pt) const
{
    pt = m_rewrite.MapPoint(pt, m_bForward);
}
