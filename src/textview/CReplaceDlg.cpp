#include "textview/CReplaceDlg.h"

#include "base/CPumpSlice.h"
#include "framework/CWinApp.h"
#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "search/SearchOptions.h"
#include "textview/CSearchControls.h"
#include "textview/CTextEditView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CReplaceDlg::CReplaceDlg(CTextEditView* pView)
    : QDialog(CSearchControls::OwnerOf(pView)), m_pView(pView), m_session(*pView->GetBuffer(), pView)
{
    setObjectName(QString::number(IDD_REPLACE));
    setWindowTitle(tr("Replace"));

    m_pPattern = CSearchControls::PatternEdit(this, IDC_FIND_WHAT);
    m_pReplacement = CSearchControls::PatternEdit(this, IDC_REPLACE_WITH);
    m_pWholeWord = CSearchControls::CheckBox(this, IDC_WHOLE_WORD, tr("Match &whole word only"));
    m_pMatchCase = CSearchControls::CheckBox(this, IDC_MATCH_CASE, tr("Match &case"));
    m_pRegex = CSearchControls::CheckBox(this, IDC_REGULAR_EXPRESSION, tr("Regular e&xpression"));
    m_pSelection = CSearchControls::RadioButton(this, IDC_SCOPE_SELECTION, tr("&Selection"));
    m_pWholeFile = CSearchControls::RadioButton(this, IDC_SCOPE_WHOLE_FILE, tr("Wh&ole file"));
    m_pFindNext = CSearchControls::Button(this, IDC_FIND_NEXT, tr("&Find Next"));
    m_pFindNext->setDefault(true);
    m_pReplace = CSearchControls::Button(this, IDC_REPLACE, tr("&Replace"));
    m_pReplaceAll = CSearchControls::Button(this, IDC_REPLACE_ALL, tr("Replace &All"));
    QPushButton* pCancel = CSearchControls::Button(this, IDCANCEL, tr("Cancel"));

    auto* pScope = new QGroupBox(tr("Replace in"), this);
    auto* pScopeColumn = new QVBoxLayout(pScope);
    pScopeColumn->addWidget(m_pSelection);
    pScopeColumn->addWidget(m_pWholeFile);

    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(CSearchControls::Label(this, tr("Fi&nd what:"), m_pPattern), 0, 0);
    pGrid->addWidget(m_pPattern, 0, 1, 1, 2);
    pGrid->addWidget(m_pFindNext, 0, 3);
    pGrid->addWidget(CSearchControls::Label(this, tr("Re&place with:"), m_pReplacement), 1, 0);
    pGrid->addWidget(m_pReplacement, 1, 1, 1, 2);
    pGrid->addWidget(m_pReplace, 1, 3);
    pGrid->addWidget(m_pWholeWord, 2, 0, 1, 2);
    pGrid->addWidget(pScope, 2, 2, 2, 1);
    pGrid->addWidget(m_pReplaceAll, 2, 3);
    pGrid->addWidget(m_pMatchCase, 3, 0, 1, 2);
    pGrid->addWidget(pCancel, 3, 3);
    pGrid->addWidget(m_pRegex, 4, 0, 1, 2);
    pGrid->setRowStretch(5, 1);

    connect(m_pPattern, &QLineEdit::textChanged, this, &CReplaceDlg::OnChangePattern);
    connect(m_pFindNext, &QPushButton::clicked, this, &CReplaceDlg::OnFindNext);
    connect(m_pReplace, &QPushButton::clicked, this, &CReplaceDlg::OnReplace);
    connect(m_pReplaceAll, &QPushButton::clicked, this, &CReplaceDlg::OnReplaceAll);
    connect(pCancel, &QPushButton::clicked, this, &CReplaceDlg::reject);
}

int CReplaceDlg::DoModal()
{
    UpdateData(false);
    OnChangePattern();
    m_pSelection->setEnabled(m_session.IsRangeAllowed());
    m_bStop = false;
    m_pPattern->selectAll();
    m_pPattern->setFocus();
    return ::DoModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CReplaceDlg::UpdateData(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_bCaseSensitive = m_pMatchCase->isChecked();
        m_bWholeWords = m_pWholeWord->isChecked();
        m_bRegex = m_pRegex->isChecked();
        m_strPattern = m_pPattern->text().toStdString();
        m_strReplacement = m_pReplacement->text().toStdString();
        m_nReplaceScope = m_pSelection->isChecked() ? 0 : m_pWholeFile->isChecked() ? 1 : -1;
        return;
    }
    m_pMatchCase->setChecked(m_bCaseSensitive);
    m_pWholeWord->setChecked(m_bWholeWords);
    m_pRegex->setChecked(m_bRegex);
    m_pPattern->setText(QString::fromStdString(m_strPattern));
    m_pReplacement->setText(QString::fromStdString(m_strReplacement));
    if (m_nReplaceScope == 0)
        m_pSelection->setChecked(true);
    else if (m_nReplaceScope == 1)
        m_pWholeFile->setChecked(true);
}

void CReplaceDlg::OnChangePattern()
{
    EnableSearch(!m_bReplacingAll);
}

void CReplaceDlg::EnableSearch(bool bEnable)
{
    const bool bCanSearch = bEnable && !m_pPattern->text().isEmpty();
    for (QPushButton* pButton : {m_pFindNext, m_pReplace, m_pReplaceAll})
        pButton->setEnabled(bCanSearch);
}

// False, after saying why, for a regular expression that does not compile:
// nothing is searched then.
bool CReplaceDlg::TakeSearch()
{
    UpdateData(true);
    const uint32_t dwOptions = (m_bCaseSensitive ? SEARCH_MATCH_CASE : 0) | (m_bWholeWords ? SEARCH_WHOLE_WORD : 0)
        | (m_bRegex ? SEARCH_REGEX : 0);
    m_session.SetSearch(m_strPattern, m_strReplacement, dwOptions, m_nReplaceScope == 0);
    if (m_session.PatternError().empty())
        return true;
    CTextView::ReportBadPattern(IDS_REGEX_INVALID, m_session.PatternError());
    m_pPattern->setFocus();
    return false;
}

// A replacement PCRE2 refuses leaves its match selected and says why.
bool CReplaceDlg::ReportReplacementError()
{
    if (m_session.ReplacementError().empty())
        return false;
    m_pView->HighlightRange(m_session.MatchStart(), m_session.MatchLength());
    CTextView::ReportBadPattern(IDS_REPLACEMENT_INVALID, m_session.ReplacementError());
    m_pReplacement->setFocus();
    return true;
}

// A found match is selected and kept clear of the dialog; otherwise the last
// replacement, if any, stays selected and the failure is reported.
void CReplaceDlg::ShowStep(bool bFound)
{
    if (bFound) {
        m_pView->HighlightRange(m_session.MatchStart(), m_session.MatchLength());
        CSearchControls::KeepClearOf(this, m_pView, m_session.MatchStart());
        return;
    }
    if (m_session.HasReplaced()) {
        m_pView->HighlightRange(m_session.ReplacedStart(), m_session.ReplacedLength());
        CSearchControls::KeepClearOf(this, m_pView, m_pView->CaretPos());
    }
    CTextView::ReportNotFound(m_strPattern);
}

void CReplaceDlg::OnFindNext()
{
    if (TakeSearch())
        ShowStep(m_session.FindNext());
}

void CReplaceDlg::OnReplace()
{
    if (!TakeSearch())
        return;
    const bool bFound = m_session.Replace();
    if (!ReportReplacementError())
        ShowStep(bFound);
}

CReplaceDlg::CReplacingAll::CReplacingAll(CReplaceDlg& dlg) : m_dlg(dlg)
{
    m_dlg.m_bReplacingAll = true;
    m_dlg.EnableSearch(false);
    m_dlg.m_pView->HoldScrolling(true);
}

CReplaceDlg::CReplacingAll::~CReplacingAll()
{
    m_dlg.m_pView->HoldScrolling(false);
    m_dlg.m_bReplacingAll = false;
    m_dlg.EnableSearch(true);
}

void CReplaceDlg::OnReplaceAll()
{
    if (!TakeSearch())
        return;
    bool bFound = false;
    {
        const CReplacingAll replacing(*this);
        const CPumpSlice slice;
        CPumpSlice::StartSlice(); // the first replacement comes before the first turn
        bFound = m_session.ReplaceAll([this] { return ReplaceAllStep(); });
    }
    if (!ReportReplacementError() && (bFound || !m_bStop))
        ShowStep(bFound);
}

// Each turn of the event loop first shows the current match, so the window
// shows how far the replacements have come.
bool CReplaceDlg::ReplaceAllStep()
{
    if (CPumpSlice::IsPumpDue()) {
        m_pView->HighlightRange(m_session.MatchStart(), m_session.MatchLength());
        m_pView->HoldScrolling(false);
        m_pView->HoldScrolling(true);
    }
    return PumpMessages() && !m_bStop;
}

// Esc, Cancel and closing the window keep what was typed, and stop a
// Replace All before its next replacement.
void CReplaceDlg::reject()
{
    UpdateData(true);
    m_bStop = true;
    QDialog::reject();
}
