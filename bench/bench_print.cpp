// Printing a big document to a PDF file, and laying out its pages alone.
//
// Reads bench/data/crlf-10M.xml (about 160,000 lines); make it with
//   python3 bench/genxml.py --size 10M --seed 1 -o bench/data/crlf-10M.xml
// Printing is timed by the clock: most of it is the PDF file being written.
#include "BenchSupport.h"
#include "framework/CPrintJob.h"
#include "platform/CDC.h"
#include "platform/CPrintInfo.h"
#include "textbuffer/CTextBuffer.h"
#include "textview/CTextView.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The 10 MB file in a text view, and a PDF printer writing to a scratch file.
class PrintBench {
public:
    bool Load(benchmark::State& state)
    {
        const std::string strPath = BenchDataPath("crlf-10M.xml");
        m_nSize = FileSize(strPath);
        if (!NeedBenchFile(state, strPath, m_nSize))
            return false;
        if (!m_buffer.LoadText(strPath.c_str(), LINEEND_DETECT)) {
            state.SkipWithError("LoadText failed");
            return false;
        }
        m_view.BindBuffer(&m_buffer);
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setPageMargins(QMarginsF(0, 0, 0, 0)); // as a print job sets them
        m_printer.setOutputFileName(m_dir.filePath(QStringLiteral("bench.pdf")));
        return true;
    }

    long m_nSize = 0;
    CTextBuffer m_buffer;
    CTextView m_view;
    QTemporaryDir m_dir;
    QPrinter m_printer{QPrinter::HighResolution};
};

// The page table of the whole text: every line's printed height.
void BM_LayoutPages(benchmark::State& state)
{
    PrintBench bench;
    if (!bench.Load(state))
        return;
    QPainter painter(&bench.m_printer);
    CDC dc(painter);
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, bench.m_printer.width(), bench.m_printer.height());
    bench.m_view.OnBeginPrinting(dc, info);
    for (auto _ : state)
        bench.m_view.LayoutPages(dc, info);
    state.SetBytesProcessed(state.iterations() * bench.m_nSize);
    state.counters["lines"] = bench.m_view.LineCount();
    state.counters["pages"] = bench.m_view.PageCount();
    bench.m_view.OnEndPrinting(dc, info);
}
BENCHMARK(BM_LayoutPages)->Unit(benchmark::kMillisecond);

// The whole job, as File > Print to a PDF file runs it.
void BM_PrintToPdf(benchmark::State& state)
{
    PrintBench bench;
    if (!bench.Load(state))
        return;
    int nPages = 0;
    for (auto _ : state) {
        CPrintJob job(bench.m_view, bench.m_printer);
        if (!job.Run()) {
            state.SkipWithError(job.Failure().c_str());
            return;
        }
        nPages = job.PagesPrinted();
    }
    state.SetBytesProcessed(state.iterations() * bench.m_nSize);
    state.counters["pages"] = nPages;
    state.counters["pages_per_s"] = benchmark::Counter(double(nPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
