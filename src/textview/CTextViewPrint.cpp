// Printing and print preview of the text view, with its header and footer.

#include "textview/CTextView.h"

#include "framework/CFrameWnd.h"
#include "framework/Profile.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CPageSetupDialog.h"
#include "platform/CPrintInfo.h"
#include "platform/CWndView.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "textview/CPrintLayout.h"

#include <cstdio>

namespace {

// Prints the view page by page, with m_pPrintLayout holding the state between calls.
// OnBeginPrinting starts the job there with the scaled font, the first OnPrint lays out the pages,
// and later calls draw from that layout. OnPrepareDC ends the job by the resulting page count, and
// OnEndPrinting closes it. The margins go through the profile: page setup stores them and
// LayoutPages reads them back.
const char* const s_pszPageSetup = "Editor\\PageSetup";
const char* const s_pszLeftMargin = "LeftMargin";
const char* const s_pszTopMargin = "TopMargin";
const char* const s_pszRightMargin = "RightMargin";
const char* const s_pszBottomMargin = "BottomMargin";
constexpr int DEFAULT_MARGIN = 1000; // 10 mm

// The page margins of the settings, in hundredths of a millimetre.
CRect ReadMargins()
{
    // The rectangle only carries four distances from the paper's edges; with the defaults all four
    // are 1000, so its width and height mean nothing.
    return CRect(GetProfileInt(s_pszPageSetup, s_pszLeftMargin, DEFAULT_MARGIN),
                 GetProfileInt(s_pszPageSetup, s_pszTopMargin, DEFAULT_MARGIN),
                 GetProfileInt(s_pszPageSetup, s_pszRightMargin, DEFAULT_MARGIN),
                 GetProfileInt(s_pszPageSetup, s_pszBottomMargin, DEFAULT_MARGIN));
}

bool WriteMargins(const CRect& rcMargins)
{
    bool bOk = WriteProfileInt(s_pszPageSetup, s_pszLeftMargin, rcMargins.left);
    // The write stands left of && so that it is tried even after an earlier one failed; the result
    // is true only if all four succeed.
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
    // The next two lines take the screen's resolution from m_pWnd, so the window must exist by
    // now.
    CreateWindowOnce();
    // With a height of -16, a 96 dpi screen and a 600 dpi printer this gives -16 * 600 / 192 =
    // -50; the sign is kept.
    lf.lfHeight = MulDiv(lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSY), 2 * m_pWnd->GetDeviceCaps(LOGPIXELSY));
    lf.lfWidth = MulDiv(lf.lfWidth, dc.GetDeviceCaps(LOGPIXELSX), 2 * m_pWnd->GetDeviceCaps(LOGPIXELSX));
    m_pPrintLayout->BeginJob(dc, lf);
}

// The job ends at the first page past the last one, once the pages are known.
void CTextView::OnPrepareDC(CDC&, CPrintInfo* pInfo)
{
    // Until the layout is made the page count is unknown, so the job must go on for OnPrint to
    // make it; with 3 pages, page 4 then ends the job.
    if (pInfo)
        pInfo->m_bContinuePrinting = !m_pPrintLayout->IsLaidOut() || pInfo->m_nCurPage <= unsigned(PageCount());
}

void CTextView::OnPrint(CDC& dc, CPrintInfo& info)
{
    if (!m_pPrintLayout->IsLaidOut())
        LayoutPages(dc, info);
    const int nPage = static_cast<int>(info.m_nCurPage);
    // The layout made just above may have fewer pages than the one asked for.
    if (nPage > PageCount())
        return;
    if (m_bHeaderOn)
        PrintPageHeader(dc, nPage);
    if (m_bFooterOn)
        PrintPageFooter(dc, nPage);
    m_pPrintLayout->PrintLines(dc, nPage, *this, TabWidth());
}

void CTextView::OnEndPrinting(CDC&, CPrintInfo&)
{
    m_pPrintLayout->EndJob();
}

void CTextView::LayoutPages(CDC& dc, const CPrintInfo& info)
{
    m_pPrintLayout->LayoutPages(dc, info.m_rectDraw, ReadMargins(), m_bHeaderOn, m_bFooterOn, *this, TabWidth());
}

int CTextView::PageCount() const
{
    return m_pPrintLayout->PageCount();
}

void CTextView::PrintPageHeader(CDC& dc, int nPage)
{
    std::string strText;
    PageHeaderText(nPage, strText);
    if (strText.empty())
        return;
    CRect rc = m_pPrintLayout->HeaderBand();
    dc.DrawText(strText.data(), static_cast<int>(strText.size()), rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CTextView::PrintPageFooter(CDC& dc, int nPage)
{
    std::string strText;
    PageFooterText(nPage, strText);
    if (strText.empty())
        return;
    CRect rc = m_pPrintLayout->FooterBand();
    dc.DrawText(strText.data(), static_cast<int>(strText.size()), rc,
                DT_CENTER | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
}

// Leaves the text empty, which makes PrintPageHeader draw nothing.
void CTextView::PageHeaderText(int, std::string& strOut)
{
    strOut.clear();
}

void CTextView::PageFooterText(int nPage, std::string& strOut)
{
    char szText[32];
    // Even two ints of 11 characters fit: 5 + 11 + 1 + 11 and the final zero make 29 of the 32
    // bytes.
    std::snprintf(szText, sizeof szText, "Page %d/%d", nPage, PageCount());
    strOut = szText;
}
