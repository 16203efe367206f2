#include "textview/CFindDlg.h"

#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "search/CLineMatcher.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textview/CSearchControls.h"
#include "textview/CTextView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

CFindDlg::CFindDlg(CTextView* pView) : QDialog(CSearchControls::OwnerOf(pView)), m_pView(pView)
{
    setObjectName(QString::number(IDD_FIND));
    setWindowTitle(tr("Find"));

    m_pPattern = CSearchControls::PatternEdit(this, IDC_FIND_WHAT);
    m_pWholeWord = CSearchControls::CheckBox(this, IDC_WHOLE_WORD, tr("Match &whole word only"));
    m_pMatchCase = CSearchControls::CheckBox(this, IDC_MATCH_CASE, tr("Match &case"));
    m_pRegex = CSearchControls::CheckBox(this, IDC_REGULAR_EXPRESSION, tr("Regular e&xpression"));
    m_pUp = CSearchControls::RadioButton(this, IDC_DIRECTION_UP, tr("&Up"));
    m_pDown = CSearchControls::RadioButton(this, IDC_DIRECTION_DOWN, tr("&Down"));
    m_pFindNext = CSearchControls::Button(this, IDOK, tr("&Find Next"));
    m_pFindNext->setDefault(true);
    QPushButton* pCancel = CSearchControls::Button(this, IDCANCEL, tr("Cancel"));

    auto* pDirection = new QGroupBox(tr("Direction"), this);
    auto* pDirectionRow = new QHBoxLayout(pDirection);
    pDirectionRow->addWidget(m_pUp);
    pDirectionRow->addWidget(m_pDown);

    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(CSearchControls::Label(this, tr("Fi&nd what:"), m_pPattern), 0, 0);
    pGrid->addWidget(m_pPattern, 0, 1, 1, 2);
    pGrid->addWidget(m_pFindNext, 0, 3);
    pGrid->addWidget(m_pWholeWord, 1, 0, 1, 2);
    pGrid->addWidget(pDirection, 1, 2, 2, 1);
    pGrid->addWidget(pCancel, 1, 3);
    pGrid->addWidget(m_pMatchCase, 2, 0, 1, 2);
    pGrid->addWidget(m_pRegex, 3, 0, 1, 2);
    pGrid->setRowStretch(4, 1);

    connect(m_pPattern, &QLineEdit::textChanged, this, &CFindDlg::OnChangePattern);
    connect(m_pFindNext, &QPushButton::clicked, this, &CFindDlg::OnFindNext);
    connect(pCancel, &QPushButton::clicked, this, &CFindDlg::reject);
}

int CFindDlg::DoModal()
{
    UpdateData(false);
    OnChangePattern();
    m_pPattern->selectAll();
    m_pPattern->setFocus();
    return ::DoModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CFindDlg::UpdateData(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_nFindDirection = m_pUp->isChecked() ? 0 : 1;
        m_bCaseSensitive = m_pMatchCase->isChecked();
        m_strPattern = m_pPattern->text().toStdString();
        m_bWholeWords = m_pWholeWord->isChecked();
        m_bRegex = m_pRegex->isChecked();
        return;
    }
    (m_nFindDirection == 0 ? m_pUp : m_pDown)->setChecked(true);
    m_pMatchCase->setChecked(m_bCaseSensitive);
    m_pPattern->setText(QString::fromStdString(m_strPattern));
    m_pWholeWord->setChecked(m_bWholeWords);
    m_pRegex->setChecked(m_bRegex);
}

void CFindDlg::OnChangePattern()
{
    m_pFindNext->setEnabled(!m_pPattern->text().isEmpty());
}

void CFindDlg::OnFindNext()
{
    UpdateData(true);
    if (m_strPattern.empty())
        return;
    const uint32_t dwOptions = (m_bWholeWords ? SEARCH_WHOLE_WORD : 0) | (m_bCaseSensitive ? SEARCH_MATCH_CASE : 0)
        | (m_nFindDirection == 0 ? SEARCH_UP : 0) | (m_bRegex ? SEARCH_REGEX : 0);
    std::string strError;
    const std::unique_ptr<CLineMatcher> pMatcher = CTextSearch::MakeMatcher(m_strPattern, dwOptions, &strError);
    if (!pMatcher) {
        CTextView::ReportBadPattern(IDS_REGEX_INVALID, strError);
        m_pPattern->setFocus();
        return;
    }
    const CPoint ptFrom = m_nFindDirection == 0 ? m_ptSearchFromUp : m_ptSearchFrom;
    CPoint ptFound;
    int nFoundLength;
    const CTextBuffer* pBuffer = m_pView->GetBuffer();
    if (pBuffer && CTextSearch(*pBuffer).FindInText(*pMatcher, ptFrom, dwOptions, true, ptFound, &nFoundLength)) {
        m_pView->HighlightRange(ptFound, nFoundLength);
        accept();
        return;
    }
    CTextView::ReportNotFound(m_strPattern);
    m_ptSearchFrom = m_ptSearchFromUp = CPoint(0, 0);
}

// Esc, Cancel and closing the window keep what was typed.
void CFindDlg::reject()
{
    UpdateData(true);
    QDialog::reject();
}
