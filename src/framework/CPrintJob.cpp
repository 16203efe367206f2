// A view's page loop run on a printer.

#include "framework/CPrintJob.h"

#include "framework/CView.h"
#include "platform/CDC.h"
#include "platform/CPrintInfo.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The last page a job may reach when its view does not end it sooner.
constexpr unsigned MAX_PAGE = 0xFFFF;

// Why a file cannot be written, in the system's words.
std::string WriteFailureReason(const QString& strFile)
{
    const QFileInfo info(strFile);
    if (info.isDir())
        return std::strerror(EISDIR);
    // An existing file needs write permission itself; a new one needs a directory that can be
    // written to and searched, since creating it adds an entry there. When access() refuses, errno
    // holds the reason that the next line turns into text.
    const bool bDenied = info.exists() ? ::access(QFile::encodeName(strFile).constData(), W_OK) != 0
                                       : ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) != 0;
    return bDenied ? std::strerror(errno) : "The file could not be written.";
}

} // namespace

CPrintJob::CPrintJob(CView& view, QPrinter& printer) : m_view(view), m_printer(printer) {}

bool CPrintJob::Run()
{
    // The view keeps its own margins; it gets all of the page the device
    // can print on.
    QPageLayout layout = m_printer.pageLayout();
    // With the margins at the device's minimum, the printer's width() and height() used in
    // PrintPages measure the largest area it can print on.
    layout.setMargins(layout.minimumMargins());
    m_printer.setPageLayout(layout);

    QPainter painter;
    if (!painter.begin(&m_printer)) {
        m_strFailure = OutputFailure();
        return false;
    }
    CDC dc(painter);
    PrintPages(dc);
    painter.end();
    // The state is read after painter.end(), which finishes the output, so a write that fails only
    // at the last pages still makes the run fail.
    if (m_printer.printerState() == QPrinter::Error) {
        m_strFailure = OutputFailure();
        return false;
    }
    return true;
}

void CPrintJob::PrintPages(CDC& dc)
{
    const bool bRange = m_printer.printRange() == QPrinter::PageRange;
    // Qt reports 0 for a page bound that was not set. A range of 3 to 5 prints 3, 4 and 5; with an
    // upper bound of 0 the loop starts at 3 and runs until the view ends it or MAX_PAGE is
    // reached.
    const unsigned nFirst = bRange ? unsigned(std::max(m_printer.fromPage(), 1)) : 1;
    const unsigned nLast = bRange && m_printer.toPage() > 0 ? unsigned(m_printer.toPage()) : MAX_PAGE;
    CPrintInfo info;
    m_nPagesPrinted = 0;
    m_view.OnBeginPrinting(dc, info);
    for (info.m_nCurPage = nFirst; info.m_nCurPage <= nLast; ++info.m_nCurPage) {
        // The view is asked before newPage(), so that ending the job here leaves no blank sheet
        // behind the last page.
        m_view.OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        // The painter already stands on a fresh page when the loop starts, so newPage() is due
        // only from the second page on. The test is against nFirst, not 1: a job starting at page
        // 3 must not begin with an empty sheet.
        if (info.m_nCurPage != nFirst && !m_printer.newPage())
            break;
        info.m_rectDraw = CRect(0, 0, m_printer.width(), m_printer.height());
        m_view.OnPrint(dc, info);
        ++m_nPagesPrinted;
    }
    // Reached after either break as well, so OnEndPrinting pairs with OnBeginPrinting however the
    // loop ended.
    m_view.OnEndPrinting(dc, info);
}

std::string CPrintJob::OutputFailure() const
{
    const QString strFile = m_printer.outputFileName();
    if (strFile.isEmpty())
        return FormatPrompt(AFX_IDP_FAILED_TO_START_PRINT, m_printer.printerName().toStdString(),
                            "The printer did not accept the job.");
    return FormatPrompt(AFX_IDP_FAILED_TO_START_PRINT, strFile.toStdString(), WriteFailureReason(strFile));
}
