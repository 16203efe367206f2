/*
 * Stores the page margins and prints the view's text in pages, headers and footers included. A job
 * selects a scaled font first, because all heights are measured with the font in the device
 * context. The first page printed then measures each line and records the line every page starts
 * with. Later pages only look up their range there and draw it. That list also decides when the
 * job stops, and the end of the job clears it.
 */
#include "textview/CTextView.h"

#include "platform/CFrameWnd.h"
#include "platform/CPageSetupDialog.h"
#include "platform/CPrintInfo.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"

#include <cstdio>

namespace {

const char* const s_pszPageSetup = "Editor\\PageSetup";
const char* const s_pszLeftMargin = "LeftMargin";
const char* const s_pszTopMargin = "TopMargin";
const char* const s_pszRightMargin = "RightMargin";
const char* const s_pszBottomMargin = "BottomMargin";
constexpr int DEFAULT_MARGIN = 1000; // 10 mm

// The page margins of the settings, in hundredths of a millimetre.
CRect ReadMargins()
{
    // The CRect only holds four distances from the page edges, so right may well be smaller than
    // left; normalizing it would swap margins.
    return CRect(GetProfileInt(s_pszPageSetup, s_pszLeftMargin, DEFAULT_MARGIN),
                 GetProfileInt(s_pszPageSetup, s_pszTopMargin, DEFAULT_MARGIN),
                 GetProfileInt(s_pszPageSetup, s_pszRightMargin, DEFAULT_MARGIN),
                 GetProfileInt(s_pszPageSetup, s_pszBottomMargin, DEFAULT_MARGIN));
}

bool WriteMargins(const CRect& rcMargins)
{
    bool bOk = WriteProfileInt(s_pszPageSetup, s_pszLeftMargin, rcMargins.left);
    // The write stands before bOk, so a margin that failed earlier doesn't keep the others from
    // being written.
    bOk = WriteProfileInt(s_pszPageSetup, s_pszTopMargin, rcMargins.top) && bOk;
    bOk = WriteProfileInt(s_pszPageSetup, s_pszRightMargin, rcMargins.right) && bOk;
    return WriteProfileInt(s_pszPageSetup, s_pszBottomMargin, rcMargins.bottom) && bOk;
}

} // namespace

void CTextView::OnFilePageSetup()
{
    CPageSetupDialog dlg(GetParentFrame());
    dlg.m_rcMargins = ReadMargins();
    if (dlg.DoModal() == IDOK && !WriteMargins(dlg.m_rcMargins))
        AfxMessageBox(LoadResString(IDS_PAGE_SETUP_NOT_SAVED), MB_OK | MB_ICONERROR);
}

// The print font is the view's plain font scaled from the screen's
// resolution to half of the printer's.
void CTextView::OnBeginPrinting(CDC& dc, CPrintInfo&)
{
    LOGFONT lf = m_lfView;
    if (const CFont* pFont = FontVariant(false, false))
        pFont->GetLogFont(lf);
    CreateWindowOnce();
    // At 96 dpi on the screen and 600 on the printer, a height of -16 becomes -16 * 600 / 192 =
    // -50; the sign is kept.
    lf.lfHeight = MulDiv(lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSY), 2 * m_pWnd->GetDeviceCaps(LOGPIXELSY));
    lf.lfWidth = MulDiv(lf.lfWidth, dc.GetDeviceCaps(LOGPIXELSX), 2 * m_pWnd->GetDeviceCaps(LOGPIXELSX));
    auto pFont = std::make_unique<CFont>();
    if (!pFont->CreateFontIndirect(lf))
        return; // the device keeps its own font
    // The member owns the font because dc goes on using it after this function returns.
    m_pPrinterFont = std::move(pFont);
    dc.SelectObject(m_pPrinterFont.get());
}

// The job ends at the first page past the last one, once the pages are known.
void CTextView::OnPrepareDC(CDC&, CPrintInfo* pInfo)
{
    // Until the first OnPrint has laid out the pages their number is unknown, so the job must be
    // let through.
    if (pInfo)
        pInfo->m_bContinuePrinting = m_arrPageFirstLine.empty() || pInfo->m_nCurPage <= unsigned(PageCount());
}

void CTextView::OnPrint(CDC& dc, CPrintInfo& info)
{
    if (m_arrPageFirstLine.empty())
        LayoutPages(dc, info);
    const int nPage = static_cast<int>(info.m_nCurPage);
    if (nPage > PageCount())
        return;
    const int nFirst = m_arrPageFirstLine[nPage - 1];
    const int nEnd = nPage < PageCount() ? m_arrPageFirstLine[nPage] : LineCount();
    if (m_bHeaderOn)
        PrintPageHeader(dc, nPage);
    if (m_bFooterOn)
        PrintPageFooter(dc, nPage);

    int y = m_rcPrintText.top;
    for (int i = nFirst; i < nEnd; ++i) {
        const int nLen = LineLength(i);
        if (nLen == 0) {
            y += m_nPrintLineHeight;
            continue;
        }
        ExpandTabs(LineChars(i), 0, nLen, m_strExpanded);
        CRect rc(m_rcPrintText.left, y, m_rcPrintText.right, m_rcPrintText.bottom);
        // Wrapping flags and width must match those in PrintedLineHeight, or the lines drawn would
        // not fill the page as laid out.
        y += dc.DrawText(m_strExpanded.data(), static_cast<int>(m_strExpanded.size()), rc, DT_WORDBREAK | DT_NOPREFIX);
    }
}

void CTextView::OnEndPrinting(CDC&, CPrintInfo&)
{
    m_pPrinterFont.reset();
    // An empty list makes the next job lay out its pages afresh, with the margins and font of that
    // time.
    m_arrPageFirstLine.clear();
    m_nPrintLineHeight = 0;
}

// The text rectangle is the page less the margins and the footer band; a
// page takes lines while their printed heights fit in it, and always its
// first line.
void CTextView::LayoutPages(CDC& dc, const CPrintInfo& info)
{
    m_rcPrintPage = info.m_rectDraw;
    m_rcPrintPage.NormalizeRect();
    // Needed before PrintBandHeight and PrintedLineHeight, which both use it.
    m_nPrintLineHeight = dc.GetTextExtent("X", 1).cy;

    const CRect rcMargins = ReadMargins();
    CSize szTopLeft(rcMargins.left, rcMargins.top);
    CSize szBottomRight(rcMargins.right, rcMargins.bottom);
    dc.HIMETRICtoLP(szTopLeft);
    dc.HIMETRICtoLP(szBottomRight);
    m_rcPrintText = CRect(m_rcPrintPage.left + szTopLeft.cx, m_rcPrintPage.top + szTopLeft.cy,
                          m_rcPrintPage.right - szBottomRight.cx, m_rcPrintPage.bottom - szBottomRight.cy);
    if (m_bHeaderOn)
        m_rcPrintText.top += PrintBandHeight();
    if (m_bFooterOn)
        m_rcPrintText.bottom -= PrintBandHeight();

    m_arrPageFirstLine.assign(1, 0);
    const int nLines = LineCount();
    int y = m_rcPrintText.top + PrintedLineHeight(dc, 0);
    for (int i = 1; i < nLines; ++i) {
        const int h = PrintedLineHeight(dc, i);
        y += h;
        if (y > m_rcPrintText.bottom) {
            m_arrPageFirstLine.push_back(i);
            y = m_rcPrintText.top + h;
        }
    }
}

int CTextView::PrintedLineHeight(CDC& dc, int nLine)
{
    const int nLen = LineLength(nLine);
    if (nLen == 0)
        return m_nPrintLineHeight;
    ExpandTabs(LineChars(nLine), 0, nLen, m_strExpanded);
    // A copy, since DT_CALCRECT changes the rectangle it is given; nothing is drawn.
    CRect rc = m_rcPrintText;
    return dc.DrawText(m_strExpanded.data(), static_cast<int>(m_strExpanded.size()), rc,
                       DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
}

// Header and footer stand in bands one and a half times the height of "X".
int CTextView::PrintBandHeight() const
{
    return m_nPrintLineHeight + m_nPrintLineHeight / 2;
}

void CTextView::PrintPageHeader(CDC& dc, int nPage)
{
    std::string strText;
    PageHeaderText(nPage, strText);
    if (strText.empty())
        return;
    // LayoutPages moved the top down by this band; the text sits at the band's upper edge, leaving
    // the gap below it.
    CRect rc(m_rcPrintText.left, m_rcPrintText.top - PrintBandHeight(), m_rcPrintText.right, m_rcPrintText.top);
    dc.DrawText(strText.data(), static_cast<int>(strText.size()), rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CTextView::PrintPageFooter(CDC& dc, int nPage)
{
    std::string strText;
    PageFooterText(nPage, strText);
    if (strText.empty())
        return;
    CRect rc(m_rcPrintText.left, m_rcPrintText.bottom, m_rcPrintText.right, m_rcPrintText.bottom + PrintBandHeight());
    // DT_BOTTOM works only together with DT_SINGLELINE; it puts the gap between text and footer.
    dc.DrawText(strText.data(), static_cast<int>(strText.size()), rc,
                DT_CENTER | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
}

void CTextView::PageHeaderText(int, std::string& strOut)
{
    // Empty text makes PrintPageHeader draw nothing, though the band stays reserved while
    // m_bHeaderOn is set.
    strOut.clear();
}

void CTextView::PageFooterText(int nPage, std::string& strOut)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, "Page %d/%d", nPage, PageCount());
    strOut = szText;
}
