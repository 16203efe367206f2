// Validation of big documents against the schemas of genxml.py's output
// (bench/schemas/genxml.xsd, .dtd, .rng), beside xmllint's streaming
// validation of the same files in the same run.
//
// Reads bench/data/crlf-100M.xml and crlf-1G.xml (symbolic links to the
// shared files, or made with bench/genxml.py); the DTD runs need the file
// with a DOCTYPE, which the benchmark writes once as bench/data/dtd-100M.xml.
// Times are CPU times (the machine may be busy with other work).
#include "BenchSupport.h"
#include "StallMeter.h"
#include "app/CMainFrame.h"
#include "res/ResourceData.h"
#include "validate/CDocumentValidation.h"
#include "xml/CQuilletDoc.h"
#include "xml/IResultList.h"
#include "xmlui/CResultsPane.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

const std::string SCHEMAS = QUILLET_BENCH_SCHEMAS;

std::string BenchFile(int nMegabytes)
{
    return BenchDataPath(nMegabytes >= 1000 ? "crlf-" + std::to_string(nMegabytes / 1000) + "G.xml"
                                            : "crlf-" + std::to_string(nMegabytes) + "M.xml");
}

// The generated file with a DOCTYPE naming genxml.dtd after its declaration.
std::string DoctypeFile(int nMegabytes)
{
    const std::string strPath = BenchDataPath("dtd-" + std::to_string(nMegabytes) + "M.xml");
    if (FileSize(strPath) > 0)
        return strPath;
    std::ifstream in(BenchFile(nMegabytes), std::ios::binary);
    std::string strFirst;
    if (!std::getline(in, strFirst))
        return {};
    std::ofstream out(strPath, std::ios::binary);
    out << strFirst << "\n<!DOCTYPE catalog SYSTEM \"" << SCHEMAS << "/genxml.dtd\">\r\n" << in.rdbuf();
    return out ? strPath : std::string();
}

// Counts the results; keeps none.
class CCountedResults : public IResultList {
public:
    size_t nRows = 0;
    void StartResults(const std::string&) override { nRows = 0; }
    void SetResultsTitle(const std::string&) override {}
    void AddResult(int, int, std::string_view) override { ++nRows; }
    size_t ResultCount() const override { return nRows; }
    void ShowResults() override {}
    void CloseResults() override {}
};

bool OpenDocument(benchmark::State& state, CQuilletDoc& doc, const std::string& strPath)
{
    if (FileSize(strPath) < 0) {
        NeedBenchFile(state, strPath, -1);
        return false;
    }
    if (!doc.OnOpenDocument(strPath)) {
        state.SkipWithError("the document did not open");
        return false;
    }
    doc.SetPathName(strPath, false);
    return true;
}

// Validation of the open document; the schema is compiled in each run, as
// xmllint compiles it.
void RunValidation(benchmark::State& state, const std::string& strPath, const SCHEMASPEC& schemaChosen, bool bNamed)
{
    CQuilletDoc doc;
    if (!OpenDocument(state, doc, strPath))
        return;
    CCountedResults results;
    CDocumentValidation validation(doc, results);
    const SCHEMASPEC schema = bNamed ? validation.NamedSchema() : schemaChosen;
    CDocumentValidation::OUTCOME outcome;
    for (auto _ : state)
        outcome = validation.Validate(schema);
    if (!outcome.bValid)
        state.SkipWithError(("not valid: " + std::to_string(results.nRows) + " results").c_str());
    state.SetBytesProcessed(state.iterations() * FileSize(strPath));
    state.counters["peak_rss_MiB"] = ProcStatusMiB("VmHWM:");
}

void BM_ValidateXsd(benchmark::State& state)
{
    RunValidation(state, BenchFile(int(state.range(0))), CDocumentValidation::ChosenSchema(SCHEMAS + "/genxml.xsd"),
                  false);
}
BENCHMARK(BM_ValidateXsd)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);

void BM_ValidateDtd(benchmark::State& state)
{
    RunValidation(state, DoctypeFile(int(state.range(0))), {}, true);
}
BENCHMARK(BM_ValidateDtd)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);

void BM_ValidateRng(benchmark::State& state)
{
    RunValidation(state, BenchFile(int(state.range(0))), CDocumentValidation::ChosenSchema(SCHEMAS + "/genxml.rng"),
                  false);
}
BENCHMARK(BM_ValidateRng)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);

void RunXmllint(benchmark::State& state, const std::string& strPath, std::vector<std::string> arrOptions)
{
    if (strPath.empty() || FileSize(strPath) < 0) {
        NeedBenchFile(state, strPath, -1);
        return;
    }
    arrOptions.insert(arrOptions.begin(), {"--noout", "--stream"});
    TimeXmllint(state, arrOptions, strPath);
}

void BM_XmllintXsd(benchmark::State& state)
{
    RunXmllint(state, BenchFile(int(state.range(0))), {"--schema", SCHEMAS + "/genxml.xsd"});
}
BENCHMARK(BM_XmllintXsd)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_XmllintDtd(benchmark::State& state)
{
    RunXmllint(state, DoctypeFile(int(state.range(0))), {"--valid"});
}
BENCHMARK(BM_XmllintDtd)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_XmllintRng(benchmark::State& state)
{
    RunXmllint(state, BenchFile(int(state.range(0))), {"--relaxng", SCHEMAS + "/genxml.rng"});
}
BENCHMARK(BM_XmllintRng)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The main window, shown, on a document opened from a file.
class CShownDocument {
public:
    bool Open(benchmark::State& state, const std::string& strPath)
    {
        InitResourceData();
        if (!m_frame.LoadFrame(IDR_MAINFRAME, &m_doc)) {
            state.SkipWithError("no main window");
            return false;
        }
        m_frame.show();
        if (!OpenDocument(state, m_doc, strPath))
            return false;
        m_frame.InitialUpdateFrame(&m_doc);
        QApplication::processEvents();
        return true;
    }
    CQuilletDoc& Doc() { return m_doc; }
    CResultsPane& Results() { return *m_frame.GetResultsPane(); }

private:
    CQuilletDoc m_doc;
    CMainFrame m_frame;
};

// The 1 GB file in the main window: its Open, then XML > Validate against
// the XML Schema, with the progress shown. Memory is the process's peak
// after each; the stall is the longest time the event loop waited.
void BM_Validate1GInTheWindow(benchmark::State& state)
{
    const std::string strPath = BenchFile(1000);
    if (FileSize(strPath) < 0) {
        NeedBenchFile(state, strPath, -1);
        return;
    }
    CShownDocument shown;
    if (!shown.Open(state, strPath))
        return;
    const double dOpenPeak = ProcStatusMiB("VmHWM:");
    const double dOpenRss = ProcStatusMiB("VmRSS:");
    CStallMeter stalls;
    CDocumentValidation validation(shown.Doc(), shown.Results());
    CDocumentValidation::OUTCOME outcome;
    for (auto _ : state)
        outcome = validation.Validate(CDocumentValidation::ChosenSchema(SCHEMAS + "/genxml.xsd"));
    QApplication::processEvents();
    if (!outcome.bValid)
        state.SkipWithError("not valid");
    state.SetBytesProcessed(state.iterations() * FileSize(strPath));
    state.counters["open_peak_MiB"] = dOpenPeak;
    state.counters["open_rss_MiB"] = dOpenRss;
    state.counters["validate_peak_MiB"] = ProcStatusMiB("VmHWM:");
    state.counters["peak_ratio"] = ProcStatusMiB("VmHWM:") / dOpenPeak;
    state.counters["longest_stall_ms"] = stalls.LongestSeconds() * 1000;
    state.counters["longest_stall_cpu_ms"] = stalls.LongestCpuSeconds() * 1000;
}
BENCHMARK(BM_Validate1GInTheWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

// A document with 1,000,000 validation errors, listed in the results pane
// of the shown window.
void BM_MillionErrorsListed(benchmark::State& state)
{
    const std::string strPath = BenchDataPath("million-errors.xml");
    if (FileSize(strPath) <= 0) {
        std::ofstream out(strPath, std::ios::binary);
        out << "<catalog xmlns=\"urn:example:catalog\" version=\"1\">\r\n";
        for (int i = 0; i < 1000000; ++i)
            out << "<record count=\"many\"/>\r\n";
        out << "</catalog>\r\n";
    }
    CShownDocument shown;
    if (!shown.Open(state, strPath))
        return;
    CStallMeter stalls;
    CDocumentValidation validation(shown.Doc(), shown.Results());
    for (auto _ : state) {
        validation.Validate(CDocumentValidation::ChosenSchema(SCHEMAS + "/genxml.xsd"));
        QApplication::processEvents();
    }
    state.counters["results"] = static_cast<double>(shown.Results().ResultCount());
    state.counters["longest_stall_ms"] = stalls.LongestSeconds() * 1000;
    state.counters["longest_stall_cpu_ms"] = stalls.LongestCpuSeconds() * 1000;
    state.counters["peak_rss_MiB"] = ProcStatusMiB("VmHWM:");
}
BENCHMARK(BM_MillionErrorsListed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

} // namespace
