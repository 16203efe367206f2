#pragma once

#include <QDialog>

#include <string>

class CTextView;
class QLineEdit;

// Asks for a line, or a line and a character of it ("line:column", both
// counted from 1 as the position pane shows them). OK with a line that is
// not a number keeps the dialog open, the field selected.
class CGoToLineDlg : public QDialog {
    Q_OBJECT

public:
    CGoToLineDlg(CTextView* pView, int nLineCount);

    // Shows the dialog until it is closed; IDOK or IDCANCEL.
    int DoModal();

    // "12" or "12:5", blanks around them allowed; the column is 1 when not
    // given. False for anything else, or a number below 1. Numbers too big
    // for an int become INT_MAX, which the caller clamps to the text.
    static bool ParseTarget(const std::string& strText, int& nLine, int& nColumn);

    int m_nLine = 1;
    int m_nColumn = 1;

private:
    void OnOK();

    QLineEdit* m_pTarget;
};
