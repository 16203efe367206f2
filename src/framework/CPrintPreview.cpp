// The print preview of a view, one or two pages at a time.

#include "framework/CPrintPreview.h"

#include "framework/CPrintJob.h"
#include "framework/Profile.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace {

const char* const s_pszSection = "Settings";
const char* const s_pszPreviewPages = "PreviewPages";

} // namespace

CPrintPreview::CPrintPreview(CView& view, QPrinter& printer) : m_view(view), m_printer(printer) {}

void CPrintPreview::DoModal(QWidget* pParent)
{
    // The preview shows every page; a range chosen for an earlier print
    // would hide some.
    m_printer.setPrintRange(QPrinter::AllPages);
    m_printer.setFromTo(0, 0);

    QPrintPreviewDialog dlg(&m_printer, pParent);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [this](QPrinter* pPrinter) { OnPaintRequested(pPrinter); });
    // Through the dialog's own buttons, so that they show the mode.
    const bool bTwoPages = GetProfileInt(s_pszSection, s_pszPreviewPages, 1) == 2;
    if (auto* pMode = dlg.findChild<QAction*>(QLatin1String(bTwoPages ? "facingModeAction" : "singleModeAction")))
        pMode->trigger();
    ::DoModal(dlg);
    const bool bTwoPagesNow = dlg.findChild<QPrintPreviewWidget*>()->viewMode() == QPrintPreviewWidget::FacingPagesView;
    WriteProfileInt(s_pszSection, s_pszPreviewPages, bTwoPagesNow ? 2 : 1);
}

// Drawing the preview's pages, or printing them when the user presses the
// preview's Print button.
void CPrintPreview::OnPaintRequested(QPrinter* pPrinter)
{
    CPrintJob job(m_view, *pPrinter);
    if (!job.Run())
        AfxMessageBox(job.Failure(), MB_OK | MB_ICONERROR);
}
