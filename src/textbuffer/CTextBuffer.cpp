// The buffer's lines and line flags, its edits, and the notices its views get
// after every change.

#include "textbuffer/CTextBuffer.h"

#include "textbuffer/EditHints.h"
#include "textbuffer/TextSegments.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace {

bool HasOneBit(uint32_t dwMask) { return dwMask != 0 && (dwMask & (dwMask - 1)) == 0; }

// A joined line keeps the bookmarks of each of the two lines some of whose
// text it keeps (of the first when it keeps none): a numbered bookmark is on
// one line only, so it stays unique.
uint32_t JoinedFlags(uint32_t dwFirst, bool bFirstStays, uint32_t dwLast, bool bLastStays)
{
    const uint32_t dwMarks = (bFirstStays || !bLastStays ? dwFirst : 0) | (bLastStays ? dwLast : 0);
    return (dwFirst & ~LINE_BOOKMARKS) | (dwMarks & LINE_BOOKMARKS);
}

// Only blanks stand before nChar: a break there moves the line's text down.
bool OnlyBlanksBefore(const TEXTLINE& line, int nChar)
{
    const char* pch = line.pchText;
    return std::all_of(pch, pch + nChar, [](char ch) { return ch == ' ' || ch == '\t'; });
}

} // namespace

CTextBuffer::CTextBuffer() = default;

CTextBuffer::~CTextBuffer() = default;

// --- views ---

void CTextBuffer::AttachView(ITextBufferView* pView) { m_listViews.push_back(pView); }

void CTextBuffer::DetachView(ITextBufferView* pView)
{
    const auto it = std::find(m_listViews.begin(), m_listViews.end(), pView);
    if (it != m_listViews.end())
        m_listViews.erase(it);
}

// Indexed so that a view may detach itself while it is being told.
void CTextBuffer::NotifyViews(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine)
{
    ++m_nChanges;
    for (size_t i = 0; i < m_listViews.size(); ++i)
        m_listViews[i]->OnBufferChanged(pSource, pHint, dwHints, nLine);
}

// --- reading ---

void CTextBuffer::CheckLine(int nLine) const
{
    if (nLine < 0 || nLine >= LineCount())
        throw std::out_of_range("line index out of range");
}

void CTextBuffer::CheckPosition(int nLine, int nChar) const
{
    CheckLine(nLine);
    if (nChar < 0 || nChar > m_arrLines[nLine].nTextLen)
        throw std::out_of_range("character index out of range");
}

void CTextBuffer::CheckRange(int nLine1, int nChar1, int nLine2, int nChar2) const
{
    CheckPosition(nLine1, nChar1);
    CheckPosition(nLine2, nChar2);
    if (CPoint(nChar2, nLine2) < CPoint(nChar1, nLine1))
        throw std::out_of_range("range ends before it starts");
}

int CTextBuffer::LineLength(int nLine) const
{
    CheckLine(nLine);
    return m_arrLines[nLine].nTextLen;
}

const char* CTextBuffer::LineChars(int nLine) const
{
    CheckLine(nLine);
    return m_arrLines[nLine].pchText;
}

uint32_t CTextBuffer::LineFlags(int nLine) const
{
    CheckLine(nLine);
    return m_arrLines[nLine].dwLineFlags;
}

const char* CTextBuffer::TerminatorOf(int nStyle) { return LINEEND_TERMINATORS[nStyle].data(); }

size_t CTextBuffer::TextLength(int nLine1, int nLine2, size_t nLineEndLen) const
{
    size_t nTotal = 0;
    for (int i = nLine1; i <= nLine2; ++i)
        nTotal += static_cast<size_t>(m_arrLines[i].nTextLen) + nLineEndLen;
    return nTotal;
}

// NUL bytes are characters like any other: the saved text must keep them.
template <class LineEnd>
void CTextBuffer::CopyJoined(int nLine1, int nChar1, int nLine2, int nChar2, std::string& strText,
                             size_t nMaxLineEnd, LineEnd lineEnd) const
{
    CheckRange(nLine1, nChar1, nLine2, nChar2);
    strText.clear();
    if (nLine1 == nLine2) {
        strText.assign(m_arrLines[nLine1].pchText + nChar1, nChar2 - nChar1);
        return;
    }
    strText.reserve(TextLength(nLine1, nLine2, nMaxLineEnd));
    CLargeBlock::AdviseLarge(strText.data(), strText.capacity());
    const TEXTLINE& first = m_arrLines[nLine1];
    strText.append(first.pchText + nChar1, first.nTextLen - nChar1);
    strText.append(lineEnd(first));
    for (int i = nLine1 + 1; i < nLine2; ++i) {
        strText.append(m_arrLines[i].pchText, m_arrLines[i].nTextLen);
        strText.append(lineEnd(m_arrLines[i]));
    }
    strText.append(m_arrLines[nLine2].pchText, nChar2);
}

void CTextBuffer::CopyText(int nLine1, int nChar1, int nLine2, int nChar2, std::string& strText,
                           const char* pszLineEnd) const
{
    const std::string_view separator = pszLineEnd ? pszLineEnd : "\r\n";
    CopyJoined(nLine1, nChar1, nLine2, nChar2, strText, separator.size(),
               [separator](const TEXTLINE&) { return separator; });
}

void CTextBuffer::CopyTextWithLineEnds(int nLine1, int nChar1, int nLine2, int nChar2, std::string& strText) const
{
    const std::string_view docLineEnd = LineEndText();
    CopyJoined(nLine1, nChar1, nLine2, nChar2, strText, 2,
               [docLineEnd](const TEXTLINE& line) { return LineEndTextIn(line.dwLineFlags, docLineEnd); });
}

// --- changing text ---

bool CTextBuffer::InsertNoUndo(ITextBufferView* pSource, int nLine, int nChar, const char* pszText, int& nEndLine,
                               int& nEndChar)
{
    CLineEndSegments segments(pszText);
    return InsertSegments(pSource, nLine, nChar, segments, nEndLine, nEndChar);
}

// Everything that may fail (memory, an overlong line) happens before the
// first change, so an insertion or removal is made whole or not at all.
bool CTextBuffer::InsertSegments(ITextBufferView* pSource, int nLine, int nChar, CTextSegments& segments,
                                 int& nEndLine, int& nEndChar)
{
    if (m_bReadOnly)
        return false;
    CheckPosition(nLine, nChar);
    const TEXTLINE& line = m_arrLines[nLine];

    std::string_view first;
    segments.Next(first);
    std::vector<std::string_view> arrTexts;
    // New lines take the document's style unless the segments give them
    // their own (undo puts terminators back): only those are listed.
    std::vector<std::pair<size_t, uint32_t>> arrOwnEnds;
    std::string_view seg;
    while (segments.Next(seg)) {
        if (const uint32_t dwEnd = segments.LineEndBits())
            arrOwnEnds.emplace_back(arrTexts.size(), dwEnd);
        arrTexts.push_back(seg);
    }
    std::vector<TEXTLINE> arrNew;
    TEXTLINE::MakeShared(arrTexts, arrNew);
    for (const auto& [nAt, dwEnd] : arrOwnEnds)
        arrNew[nAt].dwLineFlags |= dwEnd;
    const int nNewLines = static_cast<int>(arrNew.size());
    nEndLine = nLine + nNewLines;
    if (nNewLines == 0) {
        const int nLen = static_cast<int>(first.size());
        nEndChar = nChar + nLen;
        TEXTLINE& target = m_arrLines[nLine];
        char* pchFree = nChar == 0 ? FreeBytesBefore(nLine) : nullptr;
        if (!pchFree || !target.InsertAtStartFrom(pchFree, first.data(), nLen)) {
            if (nLen > 0 && !target.FitsBefore(nChar, nLen))
                MoveOutOfLoadedText(nLine);
            target.InsertAt(nChar, first.data(), nLen);
        }
    } else {
        TEXTLINE& last = arrNew.back();
        nEndChar = last.nTextLen;
        last.Append(line.pchText + nChar, line.nTextLen - nChar);
        // Bookmarks go down with the text when a break goes in before it.
        const bool bMarksDown = OnlyBlanksBefore(line, nChar);
        ReserveLines(nNewLines); // moves the table: line is not used after this
        MoveOutOfLoadedText(nLine);
        if (bMarksDown) {
            last.dwLineFlags |= m_arrLines[nLine].dwLineFlags & LINE_BOOKMARKS;
            m_arrLines[nLine].dwLineFlags &= ~LINE_BOOKMARKS;
        }
        m_arrLines[nLine].ReplaceTail(nChar, first.data(), static_cast<int>(first.size()));
        m_arrLines.insert(m_arrLines.begin() + nLine + 1, std::make_move_iterator(arrNew.begin()),
                          std::make_move_iterator(arrNew.end()));
    }

    const CInsertHint hint(CPoint(nChar, nLine), CPoint(nEndChar, nEndLine));
    NotifyViews(pSource, &hint, nNewLines > 0 ? VU_WIDTH | VU_LINECOUNT : VU_ONELINE | VU_WIDTH, nLine);
    if (!m_bDirty)
        SetDirty(true);
    return true;
}

bool CTextBuffer::InLoadedText(const TEXTLINE& line) const
{
    return !line.bOwnsText && !line.bShared && !m_loadedText.empty() && line.pchText >= m_loadedText.data() &&
           line.pchText <= m_loadedText.data() + m_loadedText.size();
}

// Loaded lines keep the file's order, and whatever lies between two of them
// is a line end, erased or removed text, or the old bytes of the lines in
// between, which moved out: no line uses it. The bytes from the end of the
// loaded line before nLine (looking back over a few moved lines) up to line
// nLine's text, or null when there are none.
char* CTextBuffer::FreeBytesBefore(int nLine)
{
    constexpr int kLookBack = 16;
    const TEXTLINE& line = m_arrLines[nLine];
    if (!InLoadedText(line))
        return nullptr;
    for (int i = nLine - 1; i >= 0 && i >= nLine - kLookBack; --i) {
        const TEXTLINE& prev = m_arrLines[i];
        if (prev.bOwnsText || prev.bShared)
            continue;
        if (!InLoadedText(prev))
            return nullptr;
        char* pchFree = prev.pchText + prev.nTextLen;
        return pchFree <= line.pchText - line.nRoomBefore ? pchFree : nullptr;
    }
    return nullptr;
}

// A long line of the file's bytes that is about to need a block of its own
// must not leave a second copy of itself behind. When the rest of the file
// holds little text, the few other lines there are copied out and the line
// takes the file's pages over, so nothing is copied at all; otherwise it is
// copied out, giving back the pages it leaves as it goes. Either way the file's
// bytes stay mapped (the pages it gave up read as zeros): free bytes there
// may still be used by lines moving down (FreeBytesBefore).
void CTextBuffer::MoveOutOfLoadedText(int nLine)
{
    TEXTLINE& line = m_arrLines[nLine];
    if (!InLoadedText(line) || !CLargeBlock::IsMapped(static_cast<size_t>(line.nTextLen)))
        return;
    if (m_loadedText.size() - static_cast<size_t>(line.nTextLen) <= kSmallRest) {
        for (int i = 0; i < LineCount(); ++i)
            if (i != nLine && m_arrLines[i].nTextLen > 0 && InLoadedText(m_arrLines[i]))
                m_arrLines[i].MakeOwn();
        char* pch = CLargeBlock::TakePart(m_loadedText.data(), m_loadedText.capacity(), line.pchText,
                                          static_cast<size_t>(line.nAllocLen));
        if (pch) {
            line.TakeBlock(pch);
            return;
        }
    }
    char* pchOld = line.pchText - line.nRoomBefore;
    const size_t nOld = static_cast<size_t>(line.nRoomBefore) + static_cast<size_t>(line.nTextLen);
    line.MoveOut();
    CLargeBlock::Discard(pchOld, nOld);
}

// Grows the line table geometrically, so that inserting can no longer fail.
void CTextBuffer::ReserveLines(int nMore)
{
    const size_t nNeeded = m_arrLines.size() + static_cast<size_t>(nMore);
    if (nNeeded > static_cast<size_t>(INT_MAX))
        throw std::length_error("too many lines");
    if (nNeeded > m_arrLines.capacity())
        m_arrLines.reserve(std::max(nNeeded, m_arrLines.capacity() * 2));
}

bool CTextBuffer::RemoveNoUndo(ITextBufferView* pSource, int nLine1, int nChar1, int nLine2, int nChar2)
{
    if (m_bReadOnly)
        return false;
    CheckRange(nLine1, nChar1, nLine2, nChar2);

    uint32_t dwHints = VU_ONELINE | VU_WIDTH;
    if (nLine1 == nLine2) {
        TEXTLINE& line = m_arrLines[nLine1];
        line.Erase(nChar1, nChar2);
        // An emptied line moves down for nothing, passing its free bytes on.
        char* pchFree = line.nTextLen == 0 ? FreeBytesBefore(nLine1) : nullptr;
        if (pchFree)
            line.InsertAtStartFrom(pchFree, "", 0);
    } else {
        MoveOutOfLoadedText(nLine1);
        const TEXTLINE& last = m_arrLines[nLine2];
        m_arrLines[nLine1].dwLineFlags = JoinedFlags(m_arrLines[nLine1].dwLineFlags, nChar1 > 0, last.dwLineFlags,
                                                     nChar2 < last.nTextLen);
        m_arrLines[nLine1].ReplaceTail(nChar1, last.pchText + nChar2, last.nTextLen - nChar2);
        m_arrLines.erase(m_arrLines.begin() + nLine1 + 1, m_arrLines.begin() + nLine2 + 1);
        dwHints = VU_WIDTH | VU_LINECOUNT;
    }
    const CRemoveHint hint(CPoint(nChar1, nLine1), CPoint(nChar2, nLine2));
    NotifyViews(pSource, &hint, dwHints, nLine1);
    if (!m_bDirty)
        SetDirty(true);
    return true;
}

void CTextBuffer::SetDirty(bool bDirty) { m_bDirty = bDirty; }

void CTextBuffer::RestoreLineEnd(int nLine, uint32_t dwLineEndBits)
{
    CheckLine(nLine);
    TEXTLINE& line = m_arrLines[nLine];
    line.dwLineFlags = (line.dwLineFlags & ~LINE_END_MASK) | (dwLineEndBits & LINE_END_MASK);
}

// --- line flags ---

void CTextBuffer::ChangeLineFlag(int nLine, uint32_t dwMask, bool bSet, bool bOnlyOne)
{
    if (!HasOneBit(dwMask))
        return;
    if (nLine == -1) {
        nLine = FindFlaggedLine(dwMask);
        if (nLine == -1)
            return;
        bOnlyOne = false;
    }
    CheckLine(nLine);
    const uint32_t dwOld = m_arrLines[nLine].dwLineFlags;
    const uint32_t dwNew = bSet ? dwOld | dwMask : dwOld & ~dwMask;
    if (dwNew == dwOld)
        return;
    if (bOnlyOne && bSet) {
        const int nOther = FindFlaggedLine(dwMask);
        if (nOther != -1) {
            m_arrLines[nOther].dwLineFlags &= ~dwMask;
            NotifyViews(nullptr, nullptr, VU_ONELINE | VU_MARKS, nOther);
        }
    }
    m_arrLines[nLine].dwLineFlags = dwNew;
    NotifyViews(nullptr, nullptr, VU_ONELINE | VU_MARKS, nLine);
}

int CTextBuffer::FindFlaggedLine(uint32_t dwMask) const
{
    for (int i = 0; i < LineCount(); ++i)
        if (m_arrLines[i].dwLineFlags & dwMask)
            return i;
    return -1;
}

int CTextBuffer::LineWithMark(uint32_t dwMask) const { return HasOneBit(dwMask) ? FindFlaggedLine(dwMask) : -1; }

int CTextBuffer::NextFreeBookmark(int nLine) const
{
    const int nStart = LineFlags(nLine) & LINE_FREE_BOOKMARK ? nLine + 1 : nLine;
    for (int i = nStart; i < LineCount(); ++i)
        if (m_arrLines[i].dwLineFlags & LINE_FREE_BOOKMARK)
            return i;
    for (int i = 0; i < LineCount(); ++i)
        if (m_arrLines[i].dwLineFlags & LINE_FREE_BOOKMARK)
            return i;
    return -1;
}

int CTextBuffer::PrevFreeBookmark(int nLine) const
{
    const int nStart = LineFlags(nLine) & LINE_FREE_BOOKMARK ? nLine - 1 : nLine;
    for (int i = nStart; i >= 0; --i)
        if (m_arrLines[i].dwLineFlags & LINE_FREE_BOOKMARK)
            return i;
    for (int i = LineCount() - 1; i >= 0; --i)
        if (m_arrLines[i].dwLineFlags & LINE_FREE_BOOKMARK)
            return i;
    return -1;
}
