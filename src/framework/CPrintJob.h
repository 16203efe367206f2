#pragma once

#include <string>

class CDC;
class CView;
class QPrinter;

// Runs a view's page loop on a printer (or a print preview's printer):
// OnBeginPrinting once, then for each page asked for OnPrepareDC and, while
// the view lets the job continue, OnPrint; then OnEndPrinting.
class CPrintJob {
public:
    CPrintJob(CView& view, QPrinter& printer);

    // False when the printer's output could not be written; Failure() says why.
    bool Run();
    const std::string& Failure() const { return m_strFailure; }
    // The pages the last run printed.
    int PagesPrinted() const { return m_nPagesPrinted; }

private:
    void PrintPages(CDC& dc);
    std::string OutputFailure() const;

    CView& m_view;
    QPrinter& m_printer;
    std::string m_strFailure;
    int m_nPagesPrinted = 0;
};
