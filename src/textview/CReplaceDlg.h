#pragma once

#include "platform/Geometry.h"

#include <QDialog>

#include <string>

class CTextEditView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Replace dialog: Find Next, Replace and Replace All of a pattern, in
// the selection the dialog was opened with or in the whole file. It stays
// open beside the view, which shows each match selected.
class CReplaceDlg : public QDialog {
    Q_OBJECT

public:
    explicit CReplaceDlg(CTextEditView* pView);

    // Shows the dialog until it is closed; IDOK or IDCANCEL.
    int DoModal();

    CTextEditView* m_pView;
    bool m_bHaveMatch = false; // the current match is selected in the view
    bool m_bStop = false;      // Cancel stops Replace All
    CPoint m_ptMatch;          // the current match; the next search starts here
    bool m_bRangeAllowed = true;
    CPoint m_ptRestart; // where a search starts when there is no current match
    CPoint m_ptRangeStart;
    CPoint m_ptRangeEnd;
    bool m_bCaseSensitive = false;
    bool m_bWholeWords = false;
    std::string m_strPattern;
    std::string m_strReplacement;
    int m_nReplaceScope = -1; // 0 the selection, 1 the whole file

protected:
    void reject() override;

private:
    void UpdateData(bool bSaveAndValidate);
    void OnChangePattern();
    bool SearchStep();
    bool FindMatch();
    void ReportNoMore();
    void ReplaceMatch();
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    void RunReplaceAll();
    void EnableSearch(bool bEnable);

    QCheckBox* m_pMatchCase;
    QCheckBox* m_pWholeWord;
    QLineEdit* m_pPattern;
    QLineEdit* m_pReplacement;
    QRadioButton* m_pSelection;
    QRadioButton* m_pWholeFile;
    QPushButton* m_pFindNext;
    QPushButton* m_pReplace;
    QPushButton* m_pReplaceAll;
    bool m_bReplacingAll = false;
};
