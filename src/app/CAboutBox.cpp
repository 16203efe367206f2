// The About box.

#include "app/CAboutBox.h"

#include "res/ResourceIds.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

// Builds the whole dialog in its constructor: icon beside version text, OK button beneath. Every
// widget has the dialog as its parent, so Qt deletes them along with it.
CAboutBox::CAboutBox(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(tr("About Quillet"));

    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(QIcon(QStringLiteral(":/icons/quillet.svg")).pixmap(48, 48));
    auto* pText = new QLabel(tr("Quillet Version %1\nAn XML editor: element tree and text side by side.")
                                 .arg(QStringLiteral(QUILLET_VERSION)),
                             this);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pIcon, 0, Qt::AlignTop);
    pRow->addWidget(pText, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRow);
    pLayout->addWidget(pButtons);
    // Comes last because the size hint is worked out from the filled layout; fixing it earlier
    // would leave out the rows.
    setFixedSize(sizeHint());
}
