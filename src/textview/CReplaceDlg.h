#pragma once

#include "search/CReplaceSession.h"
#include "textview/CSearchDlg.h"

#include <string>

class CTextEditView;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Replace dialog: Find Next, Replace and Replace All of a pattern, in
// the selection the dialog was opened with or in the whole file, driving a
// replace session. It stays open beside the view, which shows each match
// selected.
class CReplaceDlg : public CSearchDlg {
    Q_OBJECT

public:
    explicit CReplaceDlg(CTextEditView* pView);

    // Shows the dialog until it is closed; IDOK or IDCANCEL.
    int DoModal();

    CTextEditView* m_pView;
    // Opened on the view's selection, or at its caret, before DoModal.
    CReplaceSession m_session;
    bool m_bStop = false; // Cancel stops Replace All
    std::string m_strReplacement;
    int m_nReplaceScope = -1; // 0 the selection, 1 the whole file

protected:
    void reject() override;

private:
    // Replace All disables the search buttons and holds the view's
    // scrolling until it ends, also when it fails half-way.
    class CReplacingAll {
    public:
        explicit CReplacingAll(CReplaceDlg& dlg);
        ~CReplacingAll();
        CReplacingAll(const CReplacingAll&) = delete;
        CReplacingAll& operator=(const CReplacingAll&) = delete;

    private:
        CReplaceDlg& m_dlg;
    };

    void UpdateData(bool bSaveAndValidate);
    void OnChangePattern();
    bool TakeSearch();
    bool ReportReplacementError();
    void ShowStep(bool bFound);
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    bool ReplaceAllStep();
    void EnableSearch(bool bEnable);

    QLineEdit* m_pReplacement;
    QRadioButton* m_pSelection;
    QRadioButton* m_pWholeFile;
    QPushButton* m_pReplace;
    QPushButton* m_pReplaceAll;
    bool m_bReplacingAll = false;
};
