// The pages of a print job: lines broken to the width between the margins, with
// bands for a header and a footer.

#include "textview/CPrintLayout.h"

#include "platform/CDC.h"
#include "platform/CFont.h"
#include "textview/CLineLayout.h"
#include "textview/ILineSource.h"

// Splits a document into printed pages and draws one page at a time. BeginJob selects the job's
// font into the device, LayoutPages measures every line in that font and records where each page
// starts, and PrintLines and the two band methods work from that record. Both passes expand tabs
// through Expand and break words with the same DrawText flags, so a page draws the lines that were
// measured for it. EndJob clears the page list.
CPrintLayout::CPrintLayout() = default;
CPrintLayout::~CPrintLayout() = default;

bool CPrintLayout::BeginJob(CDC& dc, const LOGFONT& lf)
{
    // Built in a local first, so a font that cannot be made leaves both the member and the device
    // as they were.
    auto pFont = std::make_unique<CFont>();
    if (!pFont->CreateFontIndirect(lf))
        return false;
    m_pPrinterFont = std::move(pFont);
    dc.SelectObject(m_pPrinterFont.get());
    return true;
}

void CPrintLayout::EndJob()
{
    m_pPrinterFont.reset();
    m_arrPageFirstLine.clear();
    m_nPrintLineHeight = 0;
}

void CPrintLayout::LayoutPages(CDC& dc, const CRect& rcPage, const CRect& rcMargins, bool bHeaderOn,
                               bool bFooterOn, const ILineSource& lines, int nTabWidth)
{
    m_rcPrintPage = rcPage;
    // The margins are added to left and top and taken from right and bottom below, which needs
    // edges in ascending order.
    m_rcPrintPage.NormalizeRect();
    m_nPrintLineHeight = dc.GetTextExtent("X", 1).cy;

    CSize szTopLeft(rcMargins.left, rcMargins.top);
    CSize szBottomRight(rcMargins.right, rcMargins.bottom);
    dc.HIMETRICtoLP(szTopLeft);
    dc.HIMETRICtoLP(szBottomRight);
    m_rcPrintText = CRect(m_rcPrintPage.left + szTopLeft.cx, m_rcPrintPage.top + szTopLeft.cy,
                          m_rcPrintPage.right - szBottomRight.cx, m_rcPrintPage.bottom - szBottomRight.cy);
    if (bHeaderOn)
        m_rcPrintText.top += BandHeight();
    if (bFooterOn)
        m_rcPrintText.bottom -= BandHeight();

    m_arrPageFirstLine.assign(1, 0);
    const int nLines = lines.LineCount();
    int y = m_rcPrintText.top + PrintedLineHeight(dc, lines, 0, nTabWidth);
    for (int i = 1; i < nLines; ++i) {
        const int h = PrintedLineHeight(dc, lines, i, nTabWidth);
        y += h;
        if (y > m_rcPrintText.bottom) {
            m_arrPageFirstLine.push_back(i);
            y = m_rcPrintText.top + h;
        }
    }
}

void CPrintLayout::Expand(const ILineSource& lines, int nLine, int nTabWidth)
{
    const int nLen = lines.LineLength(nLine);
    CLineLayout::ExpandTabs(lines.LineChars(nLine), nLen, 0, nLen, nTabWidth, m_strExpanded);
}

int CPrintLayout::PrintedLineHeight(CDC& dc, const ILineSource& lines, int nLine, int nTabWidth)
{
    if (lines.LineLength(nLine) == 0)
        return m_nPrintLineHeight;
    Expand(lines, nLine, nTabWidth);
    // DT_CALCRECT draws nothing and writes the measured size into its rectangle, hence the copy.
    CRect rc = m_rcPrintText;
    return dc.DrawText(m_strExpanded.data(), static_cast<int>(m_strExpanded.size()), rc,
                       DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
}

void CPrintLayout::PrintLines(CDC& dc, int nPage, const ILineSource& lines, int nTabWidth)
{
    const int nEnd = nPage < PageCount() ? m_arrPageFirstLine[nPage] : lines.LineCount();
    int y = m_rcPrintText.top;
    for (int i = m_arrPageFirstLine[nPage - 1]; i < nEnd; ++i) {
        if (lines.LineLength(i) == 0) {
            y += m_nPrintLineHeight;
            continue;
        }
        Expand(lines, i, nTabWidth);
        CRect rc(m_rcPrintText.left, y, m_rcPrintText.right, m_rcPrintText.bottom);
        y += dc.DrawText(m_strExpanded.data(), static_cast<int>(m_strExpanded.size()), rc, DT_WORDBREAK | DT_NOPREFIX);
    }
}

CRect CPrintLayout::HeaderBand() const
{
    return CRect(m_rcPrintText.left, m_rcPrintText.top - BandHeight(), m_rcPrintText.right, m_rcPrintText.top);
}

CRect CPrintLayout::FooterBand() const
{
    return CRect(m_rcPrintText.left, m_rcPrintText.bottom, m_rcPrintText.right, m_rcPrintText.bottom + BandHeight());
}
