// The numbered controls the Find and Replace dialogs are made of.

#include "textview/CSearchControls.h"

#include "platform/CWndView.h"
#include "textview/CTextView.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>

namespace {

// Makes the labelled, numbered controls of the search dialogs and moves a dialog off the row of a
// match. Each control gets its number in decimal as its object name through Named, which returns
// the pointer with its own type so that making and naming fit in one expression. The dialog is the
// Qt parent of every widget made here and deletes it.
template <class T>
T* Named(T* pControl, UINT nID)
{
    pControl->setObjectName(QString::number(nID));
    return pControl;
}

} // namespace

QWidget* CSearchControls::OwnerOf(CTextView* pView)
{
    return pView->GetWidget()->window();
}

QLineEdit* CSearchControls::PatternEdit(QDialog* pDlg, UINT nID)
{
    auto* pEdit = Named(new QLineEdit(pDlg), nID);
    // The expression accepts any run of characters but NUL, the empty text included. The edit owns
    // the validator.
    pEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x{0}]*")), pEdit));
    pEdit->setMinimumWidth(pEdit->fontMetrics().averageCharWidth() * 28);
    return pEdit;
}

QCheckBox* CSearchControls::CheckBox(QDialog* pDlg, UINT nID, const QString& strText)
{
    return Named(new QCheckBox(strText, pDlg), nID);
}

QRadioButton* CSearchControls::RadioButton(QDialog* pDlg, UINT nID, const QString& strText)
{
    return Named(new QRadioButton(strText, pDlg), nID);
}

QPushButton* CSearchControls::Button(QDialog* pDlg, UINT nID, const QString& strText)
{
    auto* pButton = Named(new QPushButton(strText, pDlg), nID);
    // Buttons in a QDialog are auto-default, so a focused one would take Enter; turned off, Enter
    // stays with the button made default.
    pButton->setAutoDefault(false);
    return pButton;
}

QLabel* CSearchControls::Label(QDialog* pDlg, const QString& strText, QWidget* pBuddy)
{
    auto* pLabel = new QLabel(strText, pDlg);
    pLabel->setBuddy(pBuddy);
    return pLabel;
}

void CSearchControls::KeepClearOf(QDialog* pDlg, CTextView* pView, CPoint pos)
{
    if (!pDlg->isVisible() || !pView->GetWnd())
        return;
    const CPoint pt = pView->PosToPoint(pos);
    const QWidget* pViewport = pView->GetWnd()->viewport();
    const QRect rcRow(pViewport->mapToGlobal(QPoint(0, pt.y)), QSize(pViewport->width(), pView->RowHeight()));
    const QRect rcDlg = pDlg->frameGeometry();
    if (!rcDlg.intersects(rcRow))
        return;
    const QRect rcScreen = pDlg->screen()->availableGeometry();
    const int nBelow = rcRow.bottom() + 1;
    // For a row from 300 to 319, a dialog 200 high goes to 320 if the screen reaches 520 or lower.
    // For a row at 1000 on a screen ending at 1079, 1020 + 200 is too far, so it goes to 800.
    const int nTop = nBelow + rcDlg.height() <= rcScreen.bottom() ? nBelow : rcRow.top() - rcDlg.height();
    // The clamp keeps the dialog's top on the screen, even where it then covers the row.
    pDlg->move(rcDlg.left(), std::max(nTop, rcScreen.top()));
}
