// Rewriting many places of the text at once, and undoing it.
#include "textbuffer/CTextBuffer.h"

#include "textbuffer/EditHints.h"
#include "textbuffer/TextBufferDefs.h"
#include "textbuffer/TextLineBuilder.h"
#include "textbuffer/TextRewrite.h"

#include <cstring>
#include <new>
#include <string_view>

namespace {

// Walks the text being replaced along a rewrite, building the new one.
class CRewriteWalk {
public:
    CRewriteWalk(const TextLineTable& arrLines, CTextLineBuilder& out) : m_arrLines(arrLines), m_out(out)
    {
        m_dwPending = m_arrLines[0].dwLineFlags & ~LINE_END_MASK;
    }

    // Copies the unchanged text up to nLines breaks further, nChars into
    // the last line; false when the text is shorter. step is asked every
    // so many lines.
    template <class Step> bool CopyRun(int nLines, int nChars, const Step& step);
    // Goes past text, which must be what stands there.
    bool Take(const std::string& text);
    void Put(const std::string& text);
    // Copies the unchanged text after the last place.
    template <class Step> bool CopyRest(const Step& step)
    {
        const int nRest = RestOfText();
        const int nLast = m_arrLines.back().nTextLen;
        return CopyRun(nRest, nRest == 0 ? nLast - m_nChar : nLast, step);
    }
    void End() { Flush(); }

private:
    static constexpr int kLinesPerStep = 1 << 16;

    int RestOfText() const { return static_cast<int>(m_arrLines.size()) - 1 - m_nLine; }

    static uint32_t EndBits(const TEXTLINE& line) { return line.dwLineFlags & LINE_END_MASK; }
    // The marks of lines whose first character has not been copied yet go
    // with the next character that stays; a terminator stays with its break.
    void Flush()
    {
        m_out.AddFlags(m_dwPending);
        m_dwPending = 0;
    }
    void EnterLine(int nLine)
    {
        m_nLine = nLine;
        m_nChar = 0;
        m_dwPending |= m_arrLines[nLine].dwLineFlags & ~LINE_END_MASK;
    }

    const TextLineTable& m_arrLines;
    CTextLineBuilder& m_out;
    int m_nLine = 0;
    int m_nChar = 0;
    uint32_t m_dwPending = 0;
};

template <class Step> bool CRewriteWalk::CopyRun(int nLines, int nChars, const Step& step)
{
    if (nLines > RestOfText())
        return false;
    if (nLines == 0) {
        const TEXTLINE& line = m_arrLines[m_nLine];
        if (nChars > line.nTextLen - m_nChar)
            return false;
        if (nChars > 0) {
            Flush();
            m_out.Append(line.pchText + m_nChar, nChars);
            m_nChar += nChars;
        }
        return true;
    }
    if (nChars > m_arrLines[m_nLine + nLines].nTextLen)
        return false;
    const TEXTLINE& first = m_arrLines[m_nLine];
    Flush();
    if (m_nChar == 0 && m_out.AtLineStart()) {
        m_out.MoveLine(m_nLine, EndBits(first));
    } else {
        m_out.Append(first.pchText + m_nChar, first.nTextLen - m_nChar);
        m_out.EndLine(EndBits(first));
    }
    for (int k = 1; k < nLines; ++k) {
        if (k % kLinesPerStep == 0 && !step())
            return false;
        m_out.MoveLine(m_nLine + k, m_arrLines[m_nLine + k].dwLineFlags);
    }
    EnterLine(m_nLine + nLines);
    if (nChars > 0) {
        Flush();
        m_out.Append(m_arrLines[m_nLine].pchText, nChars);
        m_nChar = nChars;
    }
    return true;
}

bool CRewriteWalk::Take(const std::string& text)
{
    std::string_view rest = text;
    for (;;) {
        const size_t nBreak = rest.find(CTextRewrite::kBreak);
        const std::string_view part = rest.substr(0, nBreak);
        const TEXTLINE& line = m_arrLines[m_nLine];
        const size_t nLeft = static_cast<size_t>(line.nTextLen - m_nChar);
        if (part.size() > nLeft || std::memcmp(line.pchText + m_nChar, part.data(), part.size()) != 0)
            return false;
        if (nBreak == std::string_view::npos) {
            m_nChar += static_cast<int>(part.size());
            return true;
        }
        if (part.size() != nLeft || RestOfText() == 0 || rest.size() < nBreak + CTextRewrite::kBreakSize
            || CTextRewrite::EndBitsAt(rest.data() + nBreak) != EndBits(line))
            return false;
        EnterLine(m_nLine + 1);
        rest.remove_prefix(nBreak + CTextRewrite::kBreakSize);
    }
}

void CRewriteWalk::Put(const std::string& text)
{
    std::string_view rest = text;
    for (size_t nBreak; (nBreak = rest.find(CTextRewrite::kBreak)) != std::string_view::npos;) {
        m_out.Append(rest.data(), nBreak);
        m_out.EndLine(CTextRewrite::EndBitsAt(rest.data() + nBreak));
        rest.remove_prefix(nBreak + CTextRewrite::kBreakSize);
    }
    m_out.Append(rest.data(), rest.size());
}

constexpr size_t kPlacesPerStep = 4096;
// The file's bytes go once the lines still in them hold less than this part.
constexpr size_t kLoadedShareKept = 4;

} // namespace

bool CTextBuffer::Rewrite(ITextBufferView* pSource, std::shared_ptr<const CTextRewrite> pRewrite, int nAction,
                          const RewriteStep& step)
{
    if (m_bReadOnly || !pRewrite)
        return false;
    if (pRewrite->IsEmpty())
        return true;
    CPoint ptFirst;
    if (!ApplyRewrite(pSource, *pRewrite, true, step, ptFirst))
        return false;
    RecordStep(pSource, false, ptFirst, ptFirst, {}, {}, nAction);
    m_arrSteps[m_nStepPos - 1].pRewrite = std::move(pRewrite);
    return true;
}

bool CTextBuffer::ApplyRewrite(ITextBufferView* pSource, const CTextRewrite& rewrite, bool bForward,
                               const RewriteStep& step, CPoint& ptFirst)
{
    const auto& arrPlaces = rewrite.Places();
    const CPoint ptOldEnd(m_arrLines.back().nTextLen, LineCount() - 1);
    size_t nDone = 0;
    const auto goOn = [&] { return !step || step(nDone, arrPlaces.size()); };
    {
        CTextLineBuilder out(static_cast<size_t>(rewrite.LinesAfter(LineCount(), bForward)));
        CRewriteWalk walk(m_arrLines, out);
        for (const CTextRewrite::PLACE& place : arrPlaces) {
            if (nDone % kPlacesPerStep == 0 && !goOn())
                return false;
            if (!walk.CopyRun(place.nRunLines, place.nRunChars, goOn)
                || !walk.Take(rewrite.Text(bForward ? place.nOld : place.nNew).str))
                return false;
            if (nDone++ == 0)
                ptFirst = CPoint(static_cast<int>(out.LineLength()), static_cast<int>(out.LineIndex()));
            walk.Put(rewrite.Text(bForward ? place.nNew : place.nOld).str);
        }
        if (!walk.CopyRest(goOn))
            return false;
        walk.End();
        out.Finish(m_arrLines);
    }
    ReleaseUnusedLoadedText();
    const CRewriteHint hint(ptOldEnd, rewrite, bForward);
    NotifyViews(pSource, &hint, VU_REWRITE | VU_WIDTH | VU_LINECOUNT, 0);
    if (!m_bDirty)
        SetDirty(true);
    return true;
}

// A rewrite copies the lines it changes out of the file's bytes: once the
// lines that still point into them hold only a small part of them, those
// lines are copied too, all into one block, and the file's bytes go. The
// text has changed already: without the memory for the copy, they stay.
void CTextBuffer::ReleaseUnusedLoadedText() noexcept
{
    if (m_loadedText.empty())
        return;
    std::vector<size_t> arrLoaded;
    std::vector<TEXTLINE> arrCopies;
    try {
        std::vector<std::string_view> arrTexts;
        size_t nBytes = 0;
        for (size_t i = 0; i < m_arrLines.size(); ++i) {
            const TEXTLINE& line = m_arrLines[i];
            if (!InLoadedText(line))
                continue;
            nBytes += static_cast<size_t>(line.nTextLen);
            if (nBytes > m_loadedText.size() / kLoadedShareKept)
                return;
            arrLoaded.push_back(i);
            arrTexts.emplace_back(line.pchText, static_cast<size_t>(line.nTextLen));
        }
        TEXTLINE::MakeShared(arrTexts, arrCopies);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (size_t k = 0; k < arrLoaded.size(); ++k) {
        TEXTLINE& line = m_arrLines[arrLoaded[k]];
        const uint32_t dwFlags = line.dwLineFlags;
        line = std::move(arrCopies[k]);
        line.dwLineFlags = dwFlags;
    }
    CLargeBytes().swap(m_loadedText);
}
