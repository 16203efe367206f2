/*
 * Runs a search and replace session on a text view. Each button first copies the controls into the
 * members, then searches from m_ptMatch, or from m_ptRestart when there is no current match. A
 * match found is selected in the view, and the next replacement acts on that selection, so
 * m_bHaveMatch must be true before ReplaceMatch runs. Replace All repeats the same replace and
 * find steps in a loop that pumps messages, so Cancel can reach it through m_bStop.
 */
#include "textview/CReplaceDlg.h"

#include "platform/CPumpSlice.h"
#include "platform/CWinApp.h"
#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "textview/CSearchControls.h"
#include "textview/CTextEditView.h"
#include "textview/SearchOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CReplaceDlg::CReplaceDlg(CTextEditView* pView) : QDialog(CSearchControls::OwnerOf(pView)), m_pView(pView)
{
    setObjectName(QString::number(IDD_REPLACE));
    setWindowTitle(tr("Replace"));

    m_pPattern = CSearchControls::PatternEdit(this, IDC_FIND_WHAT);
    m_pReplacement = CSearchControls::PatternEdit(this, IDC_REPLACE_WITH);
    m_pWholeWord = CSearchControls::CheckBox(this, IDC_WHOLE_WORD, tr("Match &whole word only"));
    m_pMatchCase = CSearchControls::CheckBox(this, IDC_MATCH_CASE, tr("Match &case"));
    m_pSelection = CSearchControls::RadioButton(this, IDC_SCOPE_SELECTION, tr("&Selection"));
    m_pWholeFile = CSearchControls::RadioButton(this, IDC_SCOPE_WHOLE_FILE, tr("Wh&ole file"));
    m_pFindNext = CSearchControls::Button(this, IDC_FIND_NEXT, tr("&Find Next"));
    // Enter presses Find Next wherever the focus is among the edits, as Button() turns
    // auto-default off for the others.
    m_pFindNext->setDefault(true);
    m_pReplace = CSearchControls::Button(this, IDC_REPLACE, tr("&Replace"));
    m_pReplaceAll = CSearchControls::Button(this, IDC_REPLACE_ALL, tr("Replace &All"));
    QPushButton* pCancel = CSearchControls::Button(this, IDCANCEL, tr("Cancel"));

    auto* pScope = new QGroupBox(tr("Replace in"), this);
    auto* pScopeColumn = new QVBoxLayout(pScope);
    // The group box's layout makes the box the parent of both radio buttons; as siblings they
    // exclude each other.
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
    // The empty fifth row takes any extra height, so the rows with controls stay together at the
    // top.
    pGrid->setRowStretch(4, 1);

    connect(m_pPattern, &QLineEdit::textChanged, this, &CReplaceDlg::OnChangePattern);
    connect(m_pFindNext, &QPushButton::clicked, this, &CReplaceDlg::OnFindNext);
    connect(m_pReplace, &QPushButton::clicked, this, &CReplaceDlg::OnReplace);
    connect(m_pReplaceAll, &QPushButton::clicked, this, &CReplaceDlg::OnReplaceAll);
    connect(pCancel, &QPushButton::clicked, this, &CReplaceDlg::reject);
}

// The public members are the dialog's input: they are copied into the controls here, and what the
// user typed is copied back by the button handlers and reject. m_ptRestart and the range are used
// as they stand.
int CReplaceDlg::DoModal()
{
    UpdateData(false);
    // QLineEdit sends textChanged only when the text differs, so a pattern that was empty and
    // stays empty needs this call to disable the buttons.
    OnChangePattern();
    m_pSelection->setEnabled(m_bRangeAllowed);
    // Without a current match the first search starts at m_ptRestart, and the first Replace does
    // not change the text.
    m_bHaveMatch = false;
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
        m_strPattern = m_pPattern->text().toStdString();
        m_strReplacement = m_pReplacement->text().toStdString();
        // -1 stands for neither button checked; FindMatch then searches the whole text, as for 1.
        m_nReplaceScope = m_pSelection->isChecked() ? 0 : m_pWholeFile->isChecked() ? 1 : -1;
        return;
    }
    m_pMatchCase->setChecked(m_bCaseSensitive);
    m_pWholeWord->setChecked(m_bWholeWords);
    m_pPattern->setText(QString::fromStdString(m_strPattern));
    m_pReplacement->setText(QString::fromStdString(m_strReplacement));
    if (m_nReplaceScope == 0)
        m_pSelection->setChecked(true);
    else if (m_nReplaceScope == 1)
        m_pWholeFile->setChecked(true);
}

// Also runs while Replace All pumps messages, when typing in the pattern edit must not enable the
// buttons again.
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

// Searches forward, without wrapping, from m_ptMatch in the chosen scope.
bool CReplaceDlg::FindMatch()
{
    const uint32_t dwOptions = (m_bCaseSensitive ? SEARCH_MATCH_CASE : 0) | (m_bWholeWords ? SEARCH_WHOLE_WORD : 0);
    // m_ptMatch goes in as the start of the search and comes back as the place of the match.
    const bool bFound = m_nReplaceScope != 0
        ? m_pView->FindInText(m_strPattern.c_str(), m_ptMatch, dwOptions, false, m_ptMatch)
        : m_pView->FindInRange(m_strPattern.c_str(), m_ptMatch, m_ptRangeStart, m_ptRangeEnd, dwOptions, false,
                               m_ptMatch);
    // The length is in bytes, as toStdString gives UTF-8. The selection made here is what
    // ReplaceSelectedText later replaces.
    if (bFound)
        m_pView->HighlightRange(m_ptMatch, static_cast<int>(m_strPattern.size()));
    return bFound;
}

// The next search starts again at the start of the scope.
void CReplaceDlg::ReportNoMore()
{
    CTextView::ReportNotFound(m_strPattern);
    m_ptRestart = m_nReplaceScope == 0 ? m_ptRangeStart : CPoint(0, 0);
}

// For searches started by a button: it also moves the dialog out of the way and reports a failure.
// Replace All calls FindMatch directly for its later matches and does both once, at its end.
bool CReplaceDlg::SearchStep()
{
    if (FindMatch()) {
        CSearchControls::KeepClearOf(this, m_pView, m_ptMatch);
        return true;
    }
    ReportNoMore();
    return false;
}

// The range follows the length change of the match's line, and the next
// search starts after the inserted text, so a replacement that holds the
// pattern is not matched again.
void CReplaceDlg::ReplaceMatch()
{
    m_pView->ReplaceSelectedText(m_strReplacement.c_str());
    // The ends are kept up to date even when the scope is the whole file, so a later search in the
    // selection still has the right range.
    if (m_bRangeAllowed) {
        const int d = static_cast<int>(m_strReplacement.size()) - static_cast<int>(m_strPattern.size());
        for (CPoint* pEnd : {&m_ptRangeStart, &m_ptRangeEnd})
            if (pEnd->y == m_ptMatch.y && pEnd->x > m_ptMatch.x)
                pEnd->x += d;
    }
    m_ptMatch.x += static_cast<int>(m_strReplacement.size());
}

void CReplaceDlg::OnFindNext()
{
    UpdateData(true);
    if (m_bHaveMatch)
        ++m_ptMatch.x; // overlapping matches are found too
    else
        m_ptMatch = m_ptRestart;
    // A failed search clears the match, so the next press starts from the m_ptRestart that
    // ReportNoMore has set.
    m_bHaveMatch = SearchStep();
}

// The first press only finds and selects a match.
void CReplaceDlg::OnReplace()
{
    UpdateData(true);
    // The current match is replaced before the search for the next one, so each press leaves the
    // following match selected for the user to judge.
    if (m_bHaveMatch)
        ReplaceMatch();
    else
        m_ptMatch = m_ptRestart;
    m_bHaveMatch = SearchStep();
}

void CReplaceDlg::OnReplaceAll()
{
    UpdateData(true);
    // A match already selected is the first to be replaced; otherwise one is searched for here,
    // and SearchStep has reported it if there is none.
    if (!m_bHaveMatch) {
        m_ptMatch = m_ptRestart;
        m_bHaveMatch = SearchStep();
        if (!m_bHaveMatch)
            return;
    }
    // The flag must be set before messages are pumped: it keeps the search buttons disabled, so no
    // second search can start inside the loop and move m_ptMatch.
    m_bReplacingAll = true;
    EnableSearch(false);
    m_pView->HoldScrolling(true);
    RunReplaceAll();
    m_pView->HoldScrolling(false);
    CSearchControls::KeepClearOf(this, m_pView, m_pView->CaretPos());
    m_bReplacingAll = false;
    EnableSearch(true);
    // A run that was stopped still has its current match selected and not replaced, so nothing is
    // reported for it.
    if (!m_bHaveMatch && !m_bStop)
        ReportNoMore();
}

// Each turn of the event loop first scrolls the view to the current match,
// so the window shows how far the replacements have come.
void CReplaceDlg::RunReplaceAll()
{
    const CPumpSlice slice;
    CPumpSlice::StartSlice(); // the first replacement comes before the first turn
    for (;;) {
        if (CPumpSlice::IsPumpDue()) {
            m_pView->HoldScrolling(false);
            m_pView->HoldScrolling(true);
        }
        // Pumping comes before the replacement, so a Cancel handled in this turn leaves the
        // current match as it is.
        if (!PumpMessages() || m_bStop)
            return;
        ReplaceMatch();
        m_bHaveMatch = FindMatch();
        if (!m_bHaveMatch)
            return;
    }
}

// Esc, Cancel and closing the window keep what was typed, and stop a
// Replace All before its next replacement.
void CReplaceDlg::reject()
{
    // The typed values are saved before the dialog closes, so the next DoModal shows them again.
    UpdateData(true);
    m_bStop = true;
    QDialog::reject();
}
