// The Replace dialog, driving a replace session.

#include "textview/CReplaceDlg.h"

#include "base/CPumpSlice.h"
#include "framework/CWinApp.h"
#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "textview/CSearchControls.h"
#include "textview/CTextEditView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Turns the dialog's controls into searches of a replace session and shows the outcome in the
// view. Find Next, Replace and Replace All each begin with TakeSearch, which copies the controls
// into members and hands them to the session, and a step that went through ends in ShowStep.
// Replace All pumps messages between replacements, so other handlers can run while it is still on
// the stack; m_bReplacingAll and m_bStop carry the state between them. DoModal fills the controls
// from the members, so those are set before it is called.
CReplaceDlg::CReplaceDlg(CTextEditView* pView)
    : CSearchDlg(pView, IDD_REPLACE, tr("Replace")), m_pView(pView), m_session(*pView->GetBuffer(), pView)
{
    // Qt's default tab order is the order of creation, so the order of these calls, not the grid
    // below, decides how Tab moves through the controls.
    m_pReplacement = CSearchControls::PatternEdit(this, IDC_REPLACE_WITH);
    CreateOptions();
    m_pSelection = CSearchControls::RadioButton(this, IDC_SCOPE_SELECTION, tr("&Selection"));
    m_pWholeFile = CSearchControls::RadioButton(this, IDC_SCOPE_WHOLE_FILE, tr("Wh&ole file"));
    CreateFindNext(IDC_FIND_NEXT);
    m_pReplace = CSearchControls::Button(this, IDC_REPLACE, tr("&Replace"));
    m_pReplaceAll = CSearchControls::Button(this, IDC_REPLACE_ALL, tr("Replace &All"));
    QPushButton* pCancel = CSearchControls::Button(this, IDCANCEL, tr("Cancel"));

    auto* pScope = new QGroupBox(tr("Replace in"), this);
    auto* pScopeColumn = new QVBoxLayout(pScope);
    pScopeColumn->addWidget(m_pSelection);
    pScopeColumn->addWidget(m_pWholeFile);

    auto* pGrid = new QGridLayout(this);
    LayOutPatternRow(pGrid);
    pGrid->addWidget(CSearchControls::Label(this, tr("Re&place with:"), m_pReplacement), 1, 0);
    pGrid->addWidget(m_pReplacement, 1, 1, 1, 2);
    pGrid->addWidget(m_pReplace, 1, 3);
    LayOutOptions(pGrid, 2);
    pGrid->addWidget(pScope, 2, 2, 2, 1);
    pGrid->addWidget(m_pReplaceAll, 2, 3);
    pGrid->addWidget(pCancel, 3, 3);
    // The three options fill rows 2 to 4, so row 5 is empty and takes up any extra height.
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
    // setText emits textChanged only when the text differs, so an empty pattern in an empty edit
    // would leave the search buttons enabled without this call.
    OnChangePattern();
    m_pSelection->setEnabled(m_session.IsRangeAllowed());
    // reject sets the flag each time the dialog is closed; left set, it would end the next Replace
    // All at its first step.
    m_bStop = false;
    return RunModal();
}

void CReplaceDlg::UpdateData(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        ExchangePattern(true);
        m_strReplacement = m_pReplacement->text().toStdString();
        // -1 records that neither button is checked. TakeSearch limits the search to the selection
        // for 0 alone, so -1 searches like 1.
        m_nReplaceScope = m_pSelection->isChecked() ? 0 : m_pWholeFile->isChecked() ? 1 : -1;
        return;
    }
    ExchangePattern(false);
    m_pReplacement->setText(QString::fromStdString(m_strReplacement));
    if (m_nReplaceScope == 0)
        m_pSelection->setChecked(true);
    else if (m_nReplaceScope == 1)
        m_pWholeFile->setChecked(true);
}

void CReplaceDlg::OnChangePattern()
{
    // The pattern can be edited while Replace All pumps messages, and that must not enable the
    // buttons again and let a second search start inside the first.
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
    // The members must be fresh before the next line, since PatternOptions reads them and not the
    // check boxes.
    UpdateData(true);
    m_session.SetSearch(m_strPattern, m_strReplacement, PatternOptions(), m_nReplaceScope == 0);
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
    // This is the case after Replace has changed the last match: the search finds no further one,
    // but the new text is still shown before the message.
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
    // A refused replacement has its own message; going on to ShowStep would add a second report
    // for the same step.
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
    // EnableSearch looks at the pattern again, so the buttons stay disabled if it was emptied
    // during the run.
    m_dlg.EnableSearch(true);
}

void CReplaceDlg::OnReplaceAll()
{
    if (!TakeSearch())
        return;
    bool bFound = false;
    {
        // The block ends the guard before anything is reported, so scrolling is released and the
        // buttons are back when ShowStep selects a match. The destructor also does this if
        // ReplaceAll throws.
        const CReplacingAll replacing(*this);
        const CPumpSlice slice;
        CPumpSlice::StartSlice(); // the first replacement comes before the first turn
        bFound = m_session.ReplaceAll([this] { return ReplaceAllStep(); });
    }
    // When the user stopped the run and nothing was found, ShowStep is skipped, as its "not found"
    // message would be misleading. A run that ended by itself always reports.
    if (!ReportReplacementError() && (bFound || !m_bStop))
        ShowStep(bFound);
}

// Each turn of the event loop first shows the current match, so the window
// shows how far the replacements have come.
bool CReplaceDlg::ReplaceAllStep()
{
    if (CPumpSlice::IsPumpDue()) {
        m_pView->HighlightRange(m_session.MatchStart(), m_session.MatchLength());
        // Letting go of the hold for a moment lets the view scroll to the match just selected; it
        // is taken again at once for the replacements that follow.
        m_pView->HoldScrolling(false);
        m_pView->HoldScrolling(true);
    }
    // The order matters: a Cancel handled inside PumpMessages sets m_bStop, which is then tested
    // in the same step, before another replacement is made.
    return PumpMessages() && !m_bStop;
}

// Esc, Cancel and closing the window keep what was typed, and stop a
// Replace All before its next replacement.
void CReplaceDlg::reject()
{
    UpdateData(true);
    // Replace All may be further up the stack at this point, so it can only be flagged here;
    // ReplaceAllStep returns false once control gets back to it.
    m_bStop = true;
    QDialog::reject();
}
