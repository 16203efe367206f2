// Format Document and Linearize Document: the gaps between markup rewritten in
// one undo step.

#include "align/CFormatPass.h"

#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextRewrite.h"

#include <climits>

void CFormatPass::ReadGap(const CMarkupGaps::GAP& gap, std::string& strText) const
{
    strText.clear();
    const CPoint ptFrom = gap.ptFrom;
    const CPoint ptTo = gap.ptTo;
    if (ptFrom.y == ptTo.y) {
        strText.append(m_buffer.LineChars(ptFrom.y) + ptFrom.x, static_cast<size_t>(ptTo.x - ptFrom.x));
        return;
    }
    strText.append(m_buffer.LineChars(ptFrom.y) + ptFrom.x, static_cast<size_t>(m_buffer.LineLength(ptFrom.y) - ptFrom.x));
    for (int y = ptFrom.y; y < ptTo.y; ++y) {
        strText += CTextRewrite::BreakOf(m_buffer.LineFlags(y));
        if (y + 1 < ptTo.y)
            strText.append(m_buffer.LineChars(y + 1), static_cast<size_t>(m_buffer.LineLength(y + 1)));
    }
    strText.append(m_buffer.LineChars(ptTo.y), static_cast<size_t>(ptTo.x));
}

// Half of the progress goes to working out the new text, half to putting
// it in place.
std::shared_ptr<CTextRewrite> CFormatPass::Plan(const CAlignPass::Step& step)
{
    const int nTotal = static_cast<int>(std::min<size_t>(m_vecGaps.size(), INT_MAX / 2)) * 2;
    auto pRewrite = std::make_shared<CTextRewrite>();
    pRewrite->Reserve(m_vecGaps.size());
    std::string strOld;
    // Each depth's text, looked up once: breaks of the document's own style.
    std::vector<std::string> vecNew;
    std::vector<uint32_t> vecNewIds;
    const uint32_t nNoText = pRewrite->TextId({});
    int nLineShift = 0;
    for (size_t i = 0; i < m_vecGaps.size(); ++i) {
        if (i % kGapsPerStep == 0 && !step(static_cast<int>(i), nTotal))
            return nullptr;
        const CMarkupGaps::GAP& gap = m_vecGaps[i];
        MoveTags(i, nLineShift);
        if (gap.nDepth == CMarkupGaps::GAP::kContent)
            continue;
        const size_t nDepth = m_layout == Layout::Format ? static_cast<size_t>(gap.nDepth) + 1 : 0;
        if (nDepth >= vecNew.size()) {
            vecNew.resize(nDepth + 1);
            vecNewIds.resize(nDepth + 1, UINT32_MAX);
        }
        if (vecNewIds[nDepth] == UINT32_MAX) {
            if (nDepth > 0)
                vecNew[nDepth] = CTextRewrite::BreakOf(0) + m_settings.Indentation(gap.nDepth);
            vecNewIds[nDepth] = pRewrite->TextId(vecNew[nDepth]);
        }
        nLineShift += (nDepth > 0 ? 1 : 0) - (gap.ptTo.y - gap.ptFrom.y);
        ReadGap(gap, strOld);
        if (strOld != vecNew[nDepth])
            pRewrite->Add(gap.ptFrom, gap.ptTo, strOld.empty() ? nNoText : pRewrite->TextId(strOld), vecNewIds[nDepth]);
    }
    MoveTags(m_vecGaps.size(), nLineShift);
    CMarkupGaps::GAPS().swap(m_vecGaps);
    return pRewrite;
}

// The tags before the gap nGaps go down by the lines the gaps before them gained.
void CFormatPass::MoveTags(size_t nGaps, int nLinesGained)
{
    for (; m_nTagsMoved < m_vecTags.size() && m_vecTags[m_nTagsMoved].nGapsBefore == nGaps; ++m_nTagsMoved)
        m_vecTags[m_nTagsMoved].nLine += nLinesGained;
}

// The depth map as the content handler records it, and the lines of the
// start tags, which the element items take.
void CFormatPass::FollowTags(int nLines)
{
    m_newDepths.MarkNoTags(nLines);
    int nDepth = 0;
    size_t nStarts = 0;
    for (const CMarkupGaps::TAG& tag : m_vecTags) {
        if (tag.bEnd)
            --nDepth;
        m_newDepths.SetAt(tag.nLine, nDepth);
        if (!tag.bEnd) {
            ++nDepth;
            ++nStarts;
        }
    }
    m_vecStartLines.reserve(nStarts);
    for (const CMarkupGaps::TAG& tag : m_vecTags) {
        if (!tag.bEnd)
            m_vecStartLines.push_back(tag.nLine);
    }
    CMarkupGaps::TAGS().swap(m_vecTags);
}

int CFormatPass::NewItemLine(HTREEITEM hItem, int nImage, const CAlignPass::Step& step)
{
    // The window repaints; the text has changed, so nothing stops here.
    if (hItem % kItemsPerStep == 0)
        step(m_nStepsTotal, m_nStepsTotal);
    if (m_nElementImage < 0)
        m_nElementImage = nImage;
    if (nImage == m_nElementImage && m_nItemTag < m_vecStartLines.size())
        m_nItemLine = m_vecStartLines[m_nItemTag++];
    return m_nItemLine;
}

bool CFormatPass::Run(const CAlignPass::Step& step)
{
    const int nGaps = static_cast<int>(std::min<size_t>(m_vecGaps.size(), INT_MAX / 2));
    m_nStepsTotal = 2 * nGaps;
    const std::shared_ptr<CTextRewrite> pRewrite = Plan(step);
    if (!pRewrite)
        return false;
    if (pRewrite->IsEmpty())
        return true;
    FollowTags(pRewrite->LinesAfter(m_buffer.LineCount(), true));
    const size_t nPlaces = pRewrite->Count();
    const auto applyStep = [&step, nGaps, nPlaces](size_t nDone, size_t) {
        return step(nGaps + static_cast<int>(nDone * static_cast<size_t>(nGaps) / nPlaces), 2 * nGaps);
    };
    const int nAction = m_layout == Layout::Format ? EA_FORMAT : EA_LINEARIZE;
    if (!m_buffer.Rewrite(m_pSource, pRewrite, nAction, applyStep))
        return false;
    m_bChanged = true;
    return true;
}
