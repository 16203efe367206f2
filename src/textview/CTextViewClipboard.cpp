// Copying the selection and the view's status-bar panes.

#include "textview/CTextView.h"

#include "framework/CCmdUI.h"
#include "platform/CClipboard.h"
#include "platform/CWaitCursor.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/LargeBlock.h"
#include "textbuffer/TextBufferDefs.h"

#include <cstdio>
#include <cstring>

void CTextView::OnEditCopy()
{
    CopySelection();
}

void CTextView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}

void CTextView::CopySelection()
{
    if (!HasSelection())
        return;
    SortSelection();
    std::string strText;
    TextBetween(m_ptSelLow, m_ptSelHigh, strText);
    PutOnClipboard(strText);
}

// Clipboard and drag text join lines with LF, the desktop's convention,
// whatever the document's own line ends are.
void CTextView::TextBetween(CPoint ptFrom, CPoint ptTo, std::string& strOut)
{
    strOut.clear();
    if (m_pBuffer && m_pBuffer->LineCount() > 0)
        m_pBuffer->CopyText(ptFrom.y, ptFrom.x, ptTo.y, ptTo.x, strOut, "\n");
}

bool CTextView::PutOnClipboard(const std::string& strText)
{
    if (strText.empty())
        return false;
    CWaitCursor wait;
    return CClipboard::PutText(strText);
}

bool CTextView::TakeFromClipboard(std::string& strOut)
{
    return CClipboard::TakeText([&strOut](std::string_view text) { LinesFromDesktop(text, strOut); });
}

// Lines come in split at CR LF, so a lone LF from the desktop becomes one.
// The text ends at a NUL byte, as plain text does for the buffer.
void CTextView::LinesFromDesktop(std::string_view text, std::string& strOut)
{
    text = text.substr(0, text.find('\0'));
    strOut.clear();
    strOut.reserve(text.size() + text.size() / 32);
    CLargeBlock::AdviseLarge(strOut.data(), strOut.capacity());
    size_t nFrom = 0;
    for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        if (i > 0 && text[i - 1] == '\r')
            continue;
        strOut.append(text.substr(nFrom, i - nFrom));
        strOut += '\r';
        nFrom = i;
    }
    strOut.append(text.substr(nFrom));
}

bool CTextView::ClipboardHasText()
{
    return CClipboard::HasText();
}

// Offered once per selection the desktop has not taken away since.
void CTextView::OfferPrimarySelection()
{
    if (!CClipboard::OwnsSelection(this))
        CClipboard::OfferSelection(this, [this] {
            std::string strText;
            PrimarySelectionText(strText);
            return strText;
        });
}

bool CTextView::TakePrimarySelection(std::string& strOut)
{
    return CClipboard::TakeSelectionText([&strOut](std::string_view text) { LinesFromDesktop(text, strOut); });
}

void CTextView::PrimarySelectionText(std::string& strOut)
{
    strOut.clear();
    if (!m_bHasPrimary || !m_pBuffer || m_ptPrimaryTo.y >= m_pBuffer->LineCount())
        return;
    const CPoint ptTo(std::min(m_ptPrimaryTo.x, m_pBuffer->LineLength(m_ptPrimaryTo.y)), m_ptPrimaryTo.y);
    if (m_ptPrimaryFrom < ptTo && m_ptPrimaryFrom.x <= m_pBuffer->LineLength(m_ptPrimaryFrom.y))
        TextBetween(m_ptPrimaryFrom, ptTo, strOut);
}

// The column counts characters: a tab is one, and so is a whole UTF-8
// sequence however many bytes it takes.
void CTextView::OnUpdatePositionPane(CCmdUI* pCmdUI)
{
    char szText[48];
    std::snprintf(szText, sizeof szText, "Ln %d, Col %d", m_ptCaret.y + 1, CharsBefore(m_ptCaret) + 1);
    pCmdUI->SetText(szText);
    pCmdUI->Enable(true);
}

void CTextView::OnUpdateLineEndPane(CCmdUI* pCmdUI)
{
    const char* pszStyle = nullptr;
    switch (m_pBuffer ? m_pBuffer->LineEndStyle() : LINEEND_DETECT) {
    case LINEEND_CRLF: pszStyle = "CR LF"; break;
    case LINEEND_LFCR: pszStyle = "LF CR"; break;
    case LINEEND_LF: pszStyle = "LF"; break;
    default: break;
    }
    pCmdUI->SetText(pszStyle ? pszStyle : "");
    pCmdUI->Enable(pszStyle != nullptr);
}

void CTextView::OnUpdateEncodingPane(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(m_pBuffer ? m_pBuffer->Encoding().Label() : "");
    pCmdUI->Enable(m_pBuffer != nullptr);
}
