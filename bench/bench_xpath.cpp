// XPath queries on the generated documents, against xmllint in the same run:
// the whole language on libxml2's tree for the 100 MB file (xmllint --xpath
// builds the same tree), and the streaming part on the 1 GB file (xmllint
// --stream --pattern). genxml.py puts its elements in the default
// namespace urn:example:catalog, so the queries name them through the
// prefix _ here, and through local-name() or not at all for xmllint, which
// takes no namespace for --xpath or --pattern (its //section/entry walks
// the same nodes and matches none). id n500000 of the 100 MB file is a
// date; n500107 is the entry near it.
//
// Reads bench/data/crlf-100M.xml and bench/data/crlf-1G.xml; make them with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
//   python3 bench/genxml.py --size 1G --seed 1 -o bench/data/crlf-1G.xml
// Wall times; processor times as counters (the machine may be busy).
#include "BenchSupport.h"
#include "StallMeter.h"
#include "framework/CTaskProgress.h"
#include "xml/CQuilletDoc.h"
#include "xpath/CTreeDisposal.h"
#include "xpath/CXPathResults.h"
#include "xpath/CXPathRunner.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string BenchFile(int nMegabytes)
{
    return BenchDataPath(nMegabytes >= 1000 ? "crlf-" + std::to_string(nMegabytes / 1000) + "G.xml"
                                            : "crlf-" + std::to_string(nMegabytes) + "M.xml");
}

const char* TreeQuery(int nVariant)
{
    return nVariant == 0 ? "//_:entry[@id='n500107']" : "//*[local-name()='entry'][@id='n500107']";
}

const char* XmllintTreeQuery(int nVariant)
{
    return nVariant == 0 ? "//entry[@id='n500107']" : "//*[local-name()='entry'][@id='n500107']";
}

const char* StreamQuery(int nVariant)
{
    return nVariant == 0 ? "//_:section/_:entry" : "//section/entry";
}

// The memory the process held at its most from now on.
void ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The query as the command runs it: its steps give the event loop turns
// and show progress.
void RunQuery(benchmark::State& state, int nMegabytes, const char* pszQuery)
{
    const std::string strPath = BenchFile(nMegabytes);
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    CQuilletDoc doc;
    if (!doc.OnOpenDocument(strPath)) {
        state.SkipWithError("the file did not open");
        return;
    }
    const double dOpenMiB = ProcStatusMiB("VmRSS:");
    CXPathRunner runner(doc);
    CXPathResults results;
    XPATHOUTCOME outcome;
    double dStall = 0;
    double dStallCpu = 0;
    double dCpu = 0;
    double dPeakMiB = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        const double dCpuStart = ProcessCpuSeconds();
        CStallMeter stalls;
        {
            CTaskProgress progress("Running the query");
            outcome = runner.Run(pszQuery, results,
                                 [&progress](size_t nDone, size_t nTotal) { return progress.Step(nDone, nTotal); });
        }
        dCpu = ProcessCpuSeconds() - dCpuStart;
        dStall = stalls.LongestSeconds();
        dStallCpu = stalls.LongestCpuSeconds();
        // The tree is freed on a thread of its own once the results are in.
        state.PauseTiming();
        CTreeDisposal::Wait();
        dPeakMiB = ProcStatusMiB("VmHWM:") - dOpenMiB;
        state.ResumeTiming();
    }
    if (outcome.status == XPathStatus::Error) {
        state.SkipWithError(outcome.strMessage.c_str());
        return;
    }
    state.SetLabel(pszQuery);
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["engine"] = runner.LastEngine() == XPathEngine::Tree ? 1 : 2;
    state.counters["matched"] = static_cast<double>(results.MatchCount());
    state.counters["cpu_s"] = dCpu;
    // Above what the open document holds.
    state.counters["peak_above_open_MiB"] = dPeakMiB;
    // The longest time the window went without a turn of the event loop, in
    // wall time and in this thread's processor time (which a busy machine
    // does not stretch).
    state.counters["longest_stall_ms"] = dStall * 1000;
    state.counters["longest_stall_cpu_ms"] = dStallCpu * 1000;
}

void RunXmllint(benchmark::State& state, int nMegabytes, const std::vector<std::string>& arrOptions)
{
    const std::string strPath = BenchFile(nMegabytes);
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    // The shell only sends xmllint's output away; the arguments reach it as they are.
    std::vector<std::string> arrCommand = {"/usr/bin/time", "-f", "%U %S %M", "-o", "", "sh", "-c",
                                           "exec xmllint \"$@\" > /dev/null", "sh"};
    arrCommand.insert(arrCommand.end(), arrOptions.begin(), arrOptions.end());
    arrCommand.push_back(strPath);
    const std::string strReport = "/tmp/quillet-bench-xpath-" + std::to_string(getpid());
    double dCpu = 0;
    long nPeakKiB = 0;
    arrCommand[4] = strReport;
    for (auto _ : state) {
        const auto tStart = std::chrono::steady_clock::now();
        // xmllint exits with 10 when nothing matched.
        SpawnAndWait(arrCommand);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
        // time puts a line about the exit status before its own.
        std::ifstream report(strReport);
        std::string strLine;
        std::string strLast;
        while (std::getline(report, strLine))
            strLast = strLine;
        double dUser = 0;
        double dSystem = 0;
        std::sscanf(strLast.c_str(), "%lf %lf %ld", &dUser, &dSystem, &nPeakKiB);
        dCpu = dUser + dSystem;
    }
    std::remove(strReport.c_str());
    state.SetLabel(arrOptions.back());
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["cpu_s"] = dCpu;
    state.counters["peak_MiB"] = nPeakKiB / 1024.0;
}

void BM_TreeQuery(benchmark::State& state)
{
    RunQuery(state, 100, TreeQuery(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TreeQuery)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XmllintXPath(benchmark::State& state)
{
    RunXmllint(state, 100, {"--xpath", XmllintTreeQuery(static_cast<int>(state.range(0)))});
}
BENCHMARK(BM_XmllintXPath)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StreamQuery(benchmark::State& state)
{
    RunQuery(state, 1000, StreamQuery(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_StreamQuery)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XmllintStreamPattern(benchmark::State& state)
{
    RunXmllint(state, 1000, {"--stream", "--pattern", "//section/entry"});
}
BENCHMARK(BM_XmllintStreamPattern)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
