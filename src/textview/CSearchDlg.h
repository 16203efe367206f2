#pragma once

#include "res/ResourceIds.h"

#include <QDialog>

#include <cstdint>
#include <string>

class CTextView;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// What the Find and Replace dialogs share: the pattern and its options
// (whole word, match case, regular expression) with the fields that keep
// them between searches, Find Next as the default button, the first row of
// the layout, and showing the dialog with the pattern selected. The
// dialogs make their controls in the order the focus moves through them.
class CSearchDlg : public QDialog {
    Q_OBJECT

public:
    bool m_bCaseSensitive = false;
    std::string m_strPattern;
    bool m_bWholeWords = false;
    bool m_bRegex = false; // the pattern is a regular expression

protected:
    // Makes the pattern's edit, the first control of both dialogs.
    CSearchDlg(CTextView* pView, UINT nIDD, const QString& strTitle);

    void CreateOptions();
    void CreateFindNext(UINT nID);
    // The first row: "Fi&nd what:", the pattern and Find Next.
    void LayOutPatternRow(QGridLayout* pGrid);
    // The options one below the other in the first two columns, from nRow.
    void LayOutOptions(QGridLayout* pGrid, int nRow);
    // The pattern and its options from the controls (bSaveAndValidate) or into them.
    void ExchangePattern(bool bSaveAndValidate);
    // The options as SEARCH_ bits.
    uint32_t PatternOptions() const;
    // Shows the dialog, its pattern selected, until it is closed; IDOK or IDCANCEL.
    int RunModal();

    QLineEdit* m_pPattern;
    QCheckBox* m_pWholeWord = nullptr;
    QCheckBox* m_pMatchCase = nullptr;
    QCheckBox* m_pRegex = nullptr;
    QPushButton* m_pFindNext = nullptr;
};
