// How the text view shows its text: the line numbers' gutter, zoom and the
// font, each remembered in the settings.

#include "textview/CTextView.h"

#include "framework/CCmdUI.h"
#include "framework/Profile.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CFontDialog.h"
#include "platform/CWndView.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const s_pszDisplay = "Editor\\View";
const char* const s_pszLineNumbers = "LineNumbers";
const char* const s_pszFontFace = "FontFace";
const char* const s_pszFontHeight = "FontHeight"; // pixels; none: the face's usual size
constexpr int kSmallestFont = 6;
constexpr int kLargestFont = 96;
constexpr int WHEEL_DELTA = 120;

int DigitsOf(int n)
{
    int nDigits = 1;
    for (; n >= 10; n /= 10)
        ++nDigits;
    return nDigits;
}

} // namespace

void CTextView::ReadDisplaySettings()
{
    m_bLineNumbers = GetProfileInt(s_pszDisplay, s_pszLineNumbers, 0) != 0;
    if (FitGutter())
        GutterResized();
}

// A face or a size outside what the record or the view can use is ignored,
// as if it had not been chosen.
LOGFONT CTextView::ChosenViewFont(const LOGFONT& lfDefault)
{
    LOGFONT lf = lfDefault;
    const std::string strFace = GetProfileString(s_pszDisplay, s_pszFontFace);
    if (!strFace.empty() && strFace.size() < sizeof lf.lfFaceName)
        std::memcpy(lf.lfFaceName, strFace.c_str(), strFace.size() + 1);
    const int nHeight = GetProfileInt(s_pszDisplay, s_pszFontHeight, 0);
    if (nHeight >= kSmallestFont && nHeight <= kLargestFont) {
        lf.lfHeight = -nHeight;
        lf.lfWidth = 0;
    }
    return lf;
}

// Caret, selection and scroll bars follow the new cell through
// ApplyViewFont; line widths and checkpoints count columns, not pixels, and
// stay as they are.
void CTextView::UseFont(const LOGFONT& lf, bool bFaceChosen)
{
    ApplyViewFont(lf);
    GutterResized();
    bool bSaved = true;
    if (bFaceChosen)
        bSaved = WriteProfileString(s_pszDisplay, s_pszFontFace, lf.lfFaceName);
    if (lf.lfHeight == 0)
        bSaved = RemoveProfileEntry(s_pszDisplay, s_pszFontHeight) && bSaved;
    else
        bSaved = WriteProfileInt(s_pszDisplay, s_pszFontHeight, std::abs(lf.lfHeight)) && bSaved;
    if (!bSaved && !m_bDisplayUnsaved)
        AfxMessageBox(LoadResString(IDS_VIEW_SETTINGS_NOT_SAVED), MB_OK | MB_ICONERROR);
    m_bDisplayUnsaved = !bSaved;
}

// The view's font with the height it has on the screen, also where it asks
// for the usual size.
LOGFONT CTextView::ShownFont()
{
    LOGFONT lf = m_lfView;
    if (const CFont* pFont = FontVariant(false, false)) {
        LOGFONT lfMade;
        pFont->GetLogFont(lfMade);
        lf.lfHeight = lfMade.lfHeight;
        lf.lfWidth = 0;
    }
    return lf;
}

void CTextView::ZoomBy(int nSteps)
{
    LOGFONT lf = ShownFont();
    lf.lfHeight = -std::clamp(std::abs(lf.lfHeight) + nSteps, kSmallestFont, kLargestFont);
    if (lf.lfHeight != m_lfView.lfHeight)
        UseFont(lf, false);
}

void CTextView::OnViewZoom(UINT nID)
{
    if (nID == ID_VIEW_ZOOM_IN)
        ZoomBy(1);
    else if (nID == ID_VIEW_ZOOM_OUT)
        ZoomBy(-1);
    else if (m_lfView.lfHeight != 0) {
        LOGFONT lf = m_lfView;
        lf.lfHeight = lf.lfWidth = 0;
        UseFont(lf, false);
    }
}

// A notch of the wheel with Ctrl held is one step; smaller turns add up.
bool CTextView::OnMouseWheel(unsigned nFlags, int nDelta, CPoint)
{
    if (!(nFlags & MK_CONTROL))
        return false;
    m_nWheelZoom += nDelta;
    const int nSteps = m_nWheelZoom / WHEEL_DELTA;
    m_nWheelZoom -= nSteps * WHEEL_DELTA;
    if (nSteps != 0)
        ZoomBy(nSteps);
    return true;
}

void CTextView::OnViewFont()
{
    CreateWindowOnce();
    CFontDialog dlg(m_pWnd.get(), ShownFont());
    if (dlg.DoModal() == IDOK)
        UseFont(dlg.m_lf, true);
}

void CTextView::ShowLineNumbers(bool bShow)
{
    m_bLineNumbers = bShow;
    if (FitGutter())
        GutterResized();
}

void CTextView::OnViewLineNumbers()
{
    ShowLineNumbers(!m_bLineNumbers);
    const bool bSaved = WriteProfileInt(s_pszDisplay, s_pszLineNumbers, m_bLineNumbers ? 1 : 0);
    if (!bSaved && !m_bDisplayUnsaved)
        AfxMessageBox(LoadResString(IDS_VIEW_SETTINGS_NOT_SAVED), MB_OK | MB_ICONERROR);
    m_bDisplayUnsaved = !bSaved;
}

void CTextView::OnUpdateViewLineNumbers(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bLineNumbers ? 1 : 0);
}

bool CTextView::FitGutter()
{
    const int nDigits = m_bLineNumbers ? DigitsOf(LineCount()) : 0;
    if (nDigits == m_nGutterDigits)
        return false;
    m_nGutterDigits = nDigits;
    return true;
}

// Half a cell of room on either side of the numbers.
int CTextView::TextLeft()
{
    return MARGIN_WIDTH + (m_nGutterDigits > 0 ? (m_nGutterDigits + 1) * CellWidth() : 0);
}

void CTextView::GutterResized()
{
    m_nColumnsInView = -1;
    if (!m_pWnd)
        return;
    SyncHScrollBar();
    RefreshCaret();
    m_pWnd->Invalidate();
}

// The gutter continues the margin's strip, so that the numbers stand apart
// from the text.
void CTextView::PaintLineNumber(CDC& dc, const CRect& rc, int nLine)
{
    dc.FillSolidRect(rc, ColourOf(CI_MARGIN));
    if (nLine < 0)
        return;
    const std::string strNumber = std::to_string(nLine + 1);
    const int nWidth = static_cast<int>(strNumber.size()) * CellWidth();
    dc.SetBkColor(ColourOf(CI_MARGIN));
    dc.SetTextColor(ColourOf(CI_LINE_NUMBER));
    dc.SelectObject(FontVariant(false, false));
    dc.ExtTextOut(rc.right - CellWidth() / 2 - nWidth, rc.top, rc, strNumber.data(), static_cast<int>(strNumber.size()));
}
