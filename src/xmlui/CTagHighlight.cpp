// The partner of the tag at the caret, which the XML view highlights, found by
// a bounded scan.

#include "xmlui/CTagHighlight.h"

#include "textbuffer/CTextBuffer.h"

bool CTagHighlight::Update(const CTextBuffer& buffer, CPoint ptCaret, std::optional<TAGNAME>& old)
{
    old = m_partner;
    if (m_pBuffer == &buffer && m_nChanges == buffer.ChangeCount() && m_ptCaret == ptCaret)
        return false;
    m_pBuffer = &buffer;
    m_nChanges = buffer.ChangeCount();
    m_ptCaret = ptCaret;
    CTagScan scan(buffer, kBound);
    TAGNAME tag, partner;
    std::optional<TAGNAME> found;
    if (scan.TagAt(ptCaret, tag) == CTagScan::FOUND && scan.PartnerOf(tag, partner) == CTagScan::FOUND)
        found = partner;
    if (found == m_partner)
        return false;
    m_partner = found;
    return true;
}

const TAGNAME* CTagHighlight::Shown(const CTextBuffer& buffer) const
{
    if (!m_partner || m_pBuffer != &buffer || m_nChanges != buffer.ChangeCount())
        return nullptr;
    return &*m_partner;
}
