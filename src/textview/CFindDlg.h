#pragma once

#include "base/Geometry.h"
#include "textview/CSearchDlg.h"

class CTextView;
class QRadioButton;

// The Find dialog: a pattern (plain or a regular expression), whole word,
// match case and a direction. Find
// Next selects the match in the view and closes; a failed search keeps the
// dialog open and starts the next attempt from the top.
class CFindDlg : public CSearchDlg {
    Q_OBJECT

public:
    explicit CFindDlg(CTextView* pView);

    // Shows the dialog until it is closed; IDOK or IDCANCEL.
    int DoModal();

    CTextView* m_pView;
    CPoint m_ptSearchFrom;
    // Where an upward search starts: the start of the selection.
    CPoint m_ptSearchFromUp;
    int m_nFindDirection = 1; // 0 up, 1 down

protected:
    void reject() override;

private:
    void UpdateData(bool bSaveAndValidate);
    void OnChangePattern();
    void OnFindNext();

    QRadioButton* m_pUp;
    QRadioButton* m_pDown;
};
