#pragma once

#include "base/Geometry.h"
#include "res/ResourceIds.h"

class CTextView;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

// The controls the Find and Replace dialogs share, each named by its
// number so that tests and the dialogs' own code find it.
class CSearchControls {
public:
    // The window a search dialog belongs to: the view's main window.
    static QWidget* OwnerOf(CTextView* pView);
    // A one-line edit for a pattern; a NUL character cannot be put in.
    static QLineEdit* PatternEdit(QDialog* pDlg, UINT nID);
    static QCheckBox* CheckBox(QDialog* pDlg, UINT nID, const QString& strText);
    static QRadioButton* RadioButton(QDialog* pDlg, UINT nID, const QString& strText);
    static QPushButton* Button(QDialog* pDlg, UINT nID, const QString& strText);
    // Moves the dialog off the row of the view that shows pos, below it or
    // else above it, so that the match it selected stays in sight.
    static void KeepClearOf(QDialog* pDlg, CTextView* pView, CPoint pos);
    // A label whose mnemonic moves the focus to pBuddy.
    static QLabel* Label(QDialog* pDlg, const QString& strText, QWidget* pBuddy);
};
