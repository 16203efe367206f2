// The "Properties" sheet around the alignment page.

#include "align/CXmlPropertySheet.h"

#include "res/ResourceIds.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Puts the alignment page on a tab above OK and Cancel, in a dialog that cannot be resized. OK
// leads to accept, where the page reads and stores its controls; Cancel leads to reject without
// asking the page.
CXmlPropertySheet::CXmlPropertySheet(const QString& strCaption, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(strCaption);
    auto* pTabs = new QTabWidget(this);
    pTabs->addTab(&m_pageAlign, tr("Alignment Properties"));
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDC_OK));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDC_CANCEL));
    connect(pButtons, &QDialogButtonBox::accepted, this, &CXmlPropertySheet::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CXmlPropertySheet::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pTabs);
    pLayout->addWidget(pButtons);
    // Taken once the layout is filled: a hint of 300 by 200 becomes 360 by 200.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void CXmlPropertySheet::accept()
{
    // When the page refuses, it has already told the user why, and the dialog stays open for
    // another try.
    if (m_pageAlign.UpdateData(true))
        QDialog::accept();
}
