// The page-setup dialog, asking for the margins only.

#include "platform/CPageSetupDialog.h"

#include "platform/Prompts.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include <cmath>

namespace {

// The dialog's paper and orientation boxes, by the names Qt gives them.
const char* const s_apszPaperControls[] = {"groupBox_2", "groupBox_3", "pagesPerSheetButtonGroup"};

double ToMillimetres(int nHimetric)
{
    return nHimetric / 100.0;
}

int ToHimetric(double dMillimetres)
{
    return static_cast<int>(std::lround(dMillimetres * 100.0));
}

} // namespace

CPageSetupDialog::CPageSetupDialog(QWidget* pParent) : m_pParent(pParent) {}

int CPageSetupDialog::DoModal()
{
    // A printer of the dialog's own: nothing chosen here but the margins
    // reaches the printer that prints.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageMargins(QMarginsF(ToMillimetres(m_rcMargins.left), ToMillimetres(m_rcMargins.top),
                                     ToMillimetres(m_rcMargins.right), ToMillimetres(m_rcMargins.bottom)),
                           QPageLayout::Millimeter);
    QPageSetupDialog dlg(&printer, m_pParent);
    for (const char* pszName : s_apszPaperControls) {
        if (QWidget* pControl = dlg.findChild<QWidget*>(QLatin1String(pszName)))
            pControl->setEnabled(false);
    }
    if (::DoModal(dlg) != QDialog::Accepted)
        return IDCANCEL;
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    m_rcMargins = CRect(ToHimetric(margins.left()), ToHimetric(margins.top()), ToHimetric(margins.right()),
                        ToHimetric(margins.bottom()));
    return IDOK;
}
