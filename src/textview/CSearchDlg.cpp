// What the Find and Replace dialogs share: the pattern and its options, Find
// Next and opening.

#include "textview/CSearchDlg.h"

#include "platform/Prompts.h"
#include "search/SearchOptions.h"
#include "textview/CSearchControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Holds the pattern edit, the three options and Find Next for the search dialogs, and moves their
// values between controls and fields. The constructor makes only the pattern edit; a derived
// dialog calls CreateOptions and CreateFindNext before the layout methods, which use the pointers
// those set. ExchangePattern(true) has to run before PatternOptions, which reads the fields.
CSearchDlg::CSearchDlg(CTextView* pView, UINT nIDD, const QString& strTitle)
    : QDialog(CSearchControls::OwnerOf(pView))
{
    setObjectName(QString::number(nIDD));
    setWindowTitle(strTitle);
    m_pPattern = CSearchControls::PatternEdit(this, IDC_FIND_WHAT);
}

void CSearchDlg::CreateOptions()
{
    m_pWholeWord = CSearchControls::CheckBox(this, IDC_WHOLE_WORD, tr("Match &whole word only"));
    m_pMatchCase = CSearchControls::CheckBox(this, IDC_MATCH_CASE, tr("Match &case"));
    m_pRegex = CSearchControls::CheckBox(this, IDC_REGULAR_EXPRESSION, tr("Regular e&xpression"));
}

void CSearchDlg::CreateFindNext(UINT nID)
{
    m_pFindNext = CSearchControls::Button(this, nID, tr("&Find Next"));
    // Enter in the pattern edit then presses Find Next, as the other buttons are not auto-default.
    m_pFindNext->setDefault(true);
}

void CSearchDlg::LayOutPatternRow(QGridLayout* pGrid)
{
    pGrid->addWidget(CSearchControls::Label(this, tr("Fi&nd what:"), m_pPattern), 0, 0);
    pGrid->addWidget(m_pPattern, 0, 1, 1, 2);
    pGrid->addWidget(m_pFindNext, 0, 3);
}

void CSearchDlg::LayOutOptions(QGridLayout* pGrid, int nRow)
{
    // Each option takes one row across columns 0 and 1, so starting at row 2 they fill rows 2, 3
    // and 4.
    for (QCheckBox* pOption : {m_pWholeWord, m_pMatchCase, m_pRegex})
        pGrid->addWidget(pOption, nRow++, 0, 1, 2);
}

void CSearchDlg::ExchangePattern(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_bCaseSensitive = m_pMatchCase->isChecked();
        m_strPattern = m_pPattern->text().toStdString();
        m_bWholeWords = m_pWholeWord->isChecked();
        m_bRegex = m_pRegex->isChecked();
        return;
    }
    m_pMatchCase->setChecked(m_bCaseSensitive);
    // When the text differs this emits textChanged, so a connected handler runs before the
    // remaining boxes are set.
    m_pPattern->setText(QString::fromStdString(m_strPattern));
    m_pWholeWord->setChecked(m_bWholeWords);
    m_pRegex->setChecked(m_bRegex);
}

uint32_t CSearchDlg::PatternOptions() const
{
    return (m_bWholeWords ? SEARCH_WHOLE_WORD : 0) | (m_bCaseSensitive ? SEARCH_MATCH_CASE : 0)
        | (m_bRegex ? SEARCH_REGEX : 0);
}

int CSearchDlg::RunModal()
{
    // With the old pattern selected, typing replaces it.
    m_pPattern->selectAll();
    m_pPattern->setFocus();
    // Any result other than Accepted, such as closing the window, comes back as IDCANCEL.
    return ::DoModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}
