// The compact list of replacements that a rewrite of many places makes and its
// undo keeps.

#include "textbuffer/TextRewrite.h"

#include "textbuffer/TextBufferDefs.h"

#include <algorithm>

// Each replacement is stored relative to the end of the one before it, as a run of unchanged text
// and two text numbers, so the list can be walked from either side. TextId stores a text once
// together with its break count and last-line length, which is all the position arithmetic needs.
// MapPoint walks the places with PassRun, starting from a mark that MakeMarks lays down on first
// use, and Add throws the marks away. A break is two bytes, the first a NUL, so these strings must
// be handled by length.
std::string CTextRewrite::BreakOf(uint32_t dwLineFlags)
{
    return {kBreak, static_cast<char>('0' + ((dwLineFlags & LINE_END_MASK) >> LINE_END_SHIFT))};
}

uint32_t CTextRewrite::EndBitsAt(const char* p)
{
    return static_cast<uint32_t>(p[1] - '0') << LINE_END_SHIFT;
}

uint32_t CTextRewrite::TextId(std::string_view str)
{
    if (const auto it = m_mapTexts.find(str); it != m_mapTexts.end())
        return it->second;
    TEXT& text = m_arrTexts.emplace_back();
    text.str.assign(str);
    const size_t nLastBreak = str.rfind(kBreak);
    text.nBreaks = static_cast<int>(std::count(str.begin(), str.end(), kBreak));
    // For "ab", a break and "cd" the size is 6 and the break is at 2, so 6 - 2 - 2 = 2 bytes
    // follow it.
    text.nLastLength =
        static_cast<int>(nLastBreak == std::string_view::npos ? str.size() : str.size() - nLastBreak - kBreakSize);
    const auto nText = static_cast<uint32_t>(m_arrTexts.size() - 1);
    // The key views the stored copy, because the caller's bytes may not outlive this call.
    m_mapTexts.emplace(text.str, nText);
    return nText;
}

void CTextRewrite::Add(CPoint ptFrom, CPoint ptTo, uint32_t nOld, uint32_t nNew)
{
    PLACE place;
    place.nRunLines = ptFrom.y - m_ptLastTo.y;
    place.nRunChars = place.nRunLines == 0 ? ptFrom.x - m_ptLastTo.x : ptFrom.x;
    place.nOld = nOld;
    place.nNew = nNew;
    m_arrMarks.clear();
    m_nBreakDelta += m_arrTexts[place.nNew].nBreaks - m_arrTexts[place.nOld].nBreaks;
    m_arrPlaces.push_back(place);
    m_ptLastTo = ptTo;
}

int CTextRewrite::LinesAfter(int nLines, bool bForward) const
{
    return static_cast<int>(nLines + (bForward ? m_nBreakDelta : -m_nBreakDelta));
}

namespace {

// Moves pt over a run of nLines breaks that ends nChars into its last line.
void PassRun(CPoint& pt, int nLines, int nChars)
{
    if (nLines == 0) {
        pt.x += nChars;
    } else {
        pt.y += nLines;
        pt.x = nChars;
    }
}

} // namespace

void CTextRewrite::MakeMarks() const
{
    m_arrMarks.reserve(m_arrPlaces.size() / kMarkStride + 1);
    CPoint ptBefore;
    CPoint ptAfter;
    for (size_t i = 0; i < m_arrPlaces.size(); ++i) {
        const PLACE& place = m_arrPlaces[i];
        // Taken before the run is passed, so mark k is where place k * kMarkStride - 1 ends on
        // both sides, or the text's start for k = 0.
        if (i % kMarkStride == 0)
            m_arrMarks.push_back({ptBefore, ptAfter});
        const TEXT& old = m_arrTexts[place.nOld];
        const TEXT& put = m_arrTexts[place.nNew];
        PassRun(ptBefore, place.nRunLines, place.nRunChars);
        PassRun(ptBefore, old.nBreaks, old.nLastLength);
        PassRun(ptAfter, place.nRunLines, place.nRunChars);
        PassRun(ptAfter, put.nBreaks, put.nLastLength);
    }
}

CPoint CTextRewrite::MapPoint(CPoint pt, bool bForward) const
{
    if (m_arrMarks.empty())
        MakeMarks();
    // The last mark at or before pt on this side.
    size_t nLow = 0;
    size_t nHigh = m_arrMarks.size();
    while (nHigh - nLow > 1) {
        const size_t nMid = (nLow + nHigh) / 2;
        const MARK& mark = m_arrMarks[nMid];
        if (pt < (bForward ? mark.ptBefore : mark.ptAfter))
            nHigh = nMid;
        else
            nLow = nMid;
    }
    CPoint ptFrom; // where the current run starts on this side
    CPoint ptTo;   // and on the other
    if (!m_arrMarks.empty()) {
        ptFrom = bForward ? m_arrMarks[nLow].ptBefore : m_arrMarks[nLow].ptAfter;
        ptTo = bForward ? m_arrMarks[nLow].ptAfter : m_arrMarks[nLow].ptBefore;
    }
    for (size_t i = nLow * kMarkStride; i < m_arrPlaces.size(); ++i) {
        const PLACE& place = m_arrPlaces[i];
        CPoint ptRunEnd = ptFrom;
        PassRun(ptRunEnd, place.nRunLines, place.nRunChars);
        // A position exactly at the run's end goes on to the place itself, so one at an insertion
        // lands behind the inserted text.
        if (pt < ptRunEnd)
            break;
        const TEXT& taken = m_arrTexts[bForward ? place.nOld : place.nNew];
        const TEXT& put = m_arrTexts[bForward ? place.nNew : place.nOld];
        PassRun(ptTo, place.nRunLines, place.nRunChars);
        PassRun(ptTo, put.nBreaks, put.nLastLength);
        ptFrom = ptRunEnd;
        PassRun(ptFrom, taken.nBreaks, taken.nLastLength);
        // If bytes 2 to 4 of a line become "XYZ", position 3 lies inside and maps to 5, the end of
        // the new text. Position 5 lies behind and becomes 5 + (5 - 4) = 6 below.
        if (pt < ptFrom)
            return ptTo;
    }
    // Only the line on which the run starts has its columns shifted; later lines of the run just
    // change their number.
    if (pt.y == ptFrom.y)
        return CPoint(ptTo.x + (pt.x - ptFrom.x), ptTo.y);
    return CPoint(pt.x, ptTo.y + (pt.y - ptFrom.y));
}

size_t CTextRewrite::MemorySize() const
{
    size_t nSize = m_arrPlaces.capacity() * sizeof(PLACE);
    for (const TEXT& text : m_arrTexts)
        nSize += sizeof(TEXT) + text.str.capacity();
    return nSize;
}
