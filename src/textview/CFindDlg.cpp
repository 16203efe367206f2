// The Find dialog: one search from the view's caret, which closes the dialog
// once it finds a match.

#include "textview/CFindDlg.h"

#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "search/CLineMatcher.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textview/CSearchControls.h"
#include "textview/CTextView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

CFindDlg::CFindDlg(CTextView* pView) : CSearchDlg(pView, IDD_FIND, tr("Find")), m_pView(pView)
{
    CreateOptions();
    m_pUp = CSearchControls::RadioButton(this, IDC_DIRECTION_UP, tr("&Up"));
    m_pDown = CSearchControls::RadioButton(this, IDC_DIRECTION_DOWN, tr("&Down"));
    CreateFindNext(IDOK);
    QPushButton* pCancel = CSearchControls::Button(this, IDCANCEL, tr("Cancel"));

    auto* pDirection = new QGroupBox(tr("Direction"), this);
    auto* pDirectionRow = new QHBoxLayout(pDirection);
    // Adding the buttons to this layout makes the group box their parent, and Qt keeps radio
    // buttons exclusive among those of one parent.
    pDirectionRow->addWidget(m_pUp);
    pDirectionRow->addWidget(m_pDown);

    auto* pGrid = new QGridLayout(this);
    LayOutPatternRow(pGrid);
    LayOutOptions(pGrid, 1);
    pGrid->addWidget(pDirection, 1, 2, 2, 1);
    pGrid->addWidget(pCancel, 1, 3);
    pGrid->setRowStretch(4, 1);

    connect(m_pPattern, &QLineEdit::textChanged, this, &CFindDlg::OnChangePattern);
    connect(m_pFindNext, &QPushButton::clicked, this, &CFindDlg::OnFindNext);
    connect(pCancel, &QPushButton::clicked, this, &CFindDlg::reject);
}

int CFindDlg::DoModal()
{
    UpdateData(false);
    // The button's state is set here as well, since textChanged is emitted only when the text
    // really differs from what the field held.
    OnChangePattern();
    return RunModal();
}

// With true the controls are read into the members, with false the members are shown in the
// controls.
void CFindDlg::UpdateData(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_nFindDirection = m_pUp->isChecked() ? 0 : 1;
        ExchangePattern(true);
        return;
    }
    (m_nFindDirection == 0 ? m_pUp : m_pDown)->setChecked(true);
    ExchangePattern(false);
}

void CFindDlg::OnChangePattern()
{
    m_pFindNext->setEnabled(!m_pPattern->text().isEmpty());
}

// Each failure returns without accept(), so the dialog stays open for another try.
void CFindDlg::OnFindNext()
{
    UpdateData(true);
    if (m_strPattern.empty())
        return;
    const uint32_t dwOptions = PatternOptions() | (m_nFindDirection == 0 ? SEARCH_UP : 0);
    std::string strError;
    // No matcher means that the pattern could not be used; strError then carries the reason for
    // the message.
    const std::unique_ptr<CLineMatcher> pMatcher = CTextSearch::MakeMatcher(m_strPattern, dwOptions, &strError);
    if (!pMatcher) {
        CTextView::ReportBadPattern(IDS_REGEX_INVALID, strError);
        m_pPattern->setFocus();
        return;
    }
    // An upward search has its own starting point, because the two directions leave a selection
    // from different ends.
    const CPoint ptFrom = m_nFindDirection == 0 ? m_ptSearchFromUp : m_ptSearchFrom;
    CPoint ptFound;
    int nFoundLength;
    const CTextBuffer* pBuffer = m_pView->GetBuffer();
    // A view without a buffer is reported like a search without a match. nFoundLength has no value
    // until the search succeeds, so it is read only inside this branch.
    if (pBuffer && CTextSearch(*pBuffer).FindInText(*pMatcher, ptFrom, dwOptions, true, ptFound, &nFoundLength)) {
        m_pView->HighlightRange(ptFound, nFoundLength);
        accept();
        return;
    }
    CTextView::ReportNotFound(m_strPattern);
    // Both starting points are reset, so the next attempt begins there even if the direction is
    // switched in between.
    m_ptSearchFrom = m_ptSearchFromUp = CPoint(0, 0);
}

// Esc, Cancel and closing the window keep what was typed.
void CFindDlg::reject()
{
    // The controls are read before the dialog closes, so the members are up to date when DoModal
    // returns.
    UpdateData(true);
    QDialog::reject();
}
