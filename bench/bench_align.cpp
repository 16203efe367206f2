// Align Document on big documents as the user runs it, on the file just
// opened (its open parsed it) and after a blank typed near the top (the
// command parses the text again): the progress dialog opens and Start is pressed, the pass
// re-indents every line (two spaces a level) while pumping messages, the
// dialog closes itself; then Save writes the file. On the generated file,
// xmllint --format does the same job in the same run, for comparison.
//
// Reads bench/data/crlf-100M.xml (and crlf-1000M.xml when present); make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
// Times are wall-clock times, as the user waits for them.
#include "AppOnCopy.h"
#include "BenchSupport.h"
#include "StallMeter.h"
#include "app/CQuilletApp.h"
#include "framework/CFrameWnd.h"
#include "framework/Profile.h"
#include "platform/Prompts.h"
#include "xml/CQuilletDoc.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// User and system time of this process (RUSAGE_SELF) or of its waited-for
// children: on a busy machine the fairer comparison.
double CpuSeconds(int nWho)
{
    rusage usage {};
    getrusage(nWho, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The settings and recovery files of the run stay in a folder of their own:
// another program's leftovers would ask to be recovered.
QTemporaryDir& RunDir()
{
    static QTemporaryDir s_dir;
    static const bool s_bSet = [] {
        qputenv("XDG_CONFIG_HOME", s_dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", s_dir.filePath(QStringLiteral("state")).toLocal8Bit());
        return true;
    }();
    (void)s_bSet;
    return s_dir;
}

struct ALIGNRUN {
    double dTotal = 0; // command and Save
    double dCpu = 0;   // the same in processor time
    double dParse = 0; // from the command to the dialog: the parse
    double dPass = 0;  // from Start to the end of the pass
    double dPassCpu = 0; // the same in processor time
    double dStall = 0; // longest time without handling events, in Align Document
    double dStallCpu = 0; // the same in processor time
    double dSaveStall = 0; // the same in Save
    double dSaveStallCpu = 0;
    int nLines = 0;
    bool bOk = false;
};

// Opens a copy of strPath made at strOut (not timed), types a blank near the
// top when bEdit (so that the text must be parsed again), then runs Align
// Document and Save as the user would.
ALIGNRUN AlignAndSave(const std::string& strPath, const std::string& strOut, bool bEdit = false)
{
    ALIGNRUN run;
    const std::unique_ptr<CQuilletApp> pApp = StartAppOnCopy(strPath, strOut);
    if (!pApp)
        return run;
    auto* pDoc = static_cast<CQuilletDoc*>(pApp->GetDocument());
    CTextBuffer& text = pDoc->TextBuffer();
    run.nLines = text.LineCount();
    int nLine = 0;
    int nChar = 0;
    if (bEdit && !text.InsertString(nullptr, std::min(1, run.nLines - 1), 0, " ", nLine, nChar, EA_TYPING))
        return run;
    Clock::time_point tStart;
    const CPromptHookScope hooks({nullptr, nullptr,
                                  [&run, &tStart](QDialog& dlg) {
                                      run.dParse = SecondsSince(tStart);
                                      dlg.show();
                                      const Clock::time_point tPass = Clock::now();
                                      const double dPassCpuStart = CpuSeconds(RUSAGE_SELF);
                                      QTest::mouseClick(dlg.findChild<QPushButton*>(QString::number(IDC_ALIGN_START)),
                                                        Qt::LeftButton);
                                      run.dPass = SecondsSince(tPass);
                                      run.dPassCpu = CpuSeconds(RUSAGE_SELF) - dPassCpuStart;
                                      QApplication::processEvents(); // the dialog closes itself
                                      run.bOk = true;
                                      return dlg.result();
                                  },
                                  nullptr});
    auto pStalls = std::make_unique<CStallMeter>();
    const double dCpuStart = CpuSeconds(RUSAGE_SELF);
    tStart = Clock::now();
    pApp->GetMainWnd()->ExecuteCommand(ID_XML_ALIGN);
    QApplication::processEvents(); // what the pass left to the event loop
    run.dStall = pStalls->LongestSeconds();
    run.dStallCpu = pStalls->LongestCpuSeconds();
    pStalls = std::make_unique<CStallMeter>();
    run.bOk = run.bOk && pApp->GetMainWnd()->ExecuteCommand(ID_FILE_SAVE) && !pDoc->IsModified();
    run.dTotal = SecondsSince(tStart);
    run.dCpu = CpuSeconds(RUSAGE_SELF) - dCpuStart;
    run.dSaveStall = pStalls->LongestSeconds();
    run.dSaveStallCpu = pStalls->LongestCpuSeconds();
    return run;
}

void ReportRun(benchmark::State& state, const ALIGNRUN& run, long nSize)
{
    state.counters["lines"] = run.nLines;
    state.counters["cpu_s"] = run.dCpu;
    state.counters["parse_s"] = run.dParse;
    state.counters["pass_s"] = run.dPass;
    state.counters["pass_cpu_s"] = run.dPassCpu;
    state.counters["lines_per_s"] = run.nLines / run.dPass;
    state.counters["longest_stall_ms"] = run.dStall * 1000;
    state.counters["longest_stall_cpu_ms"] = run.dStallCpu * 1000;
    state.counters["save_stall_ms"] = run.dSaveStall * 1000;
    state.counters["save_stall_cpu_ms"] = run.dSaveStallCpu * 1000;
    state.counters["peak_rss_MiB"] = ProcStatusMiB("VmHWM:");
    state.counters["peak_per_file"] = ProcStatusMiB("VmHWM:") * 1048576.0 / nSize;
}

void BM_AlignDocumentAndSave(benchmark::State& state)
{
    const std::string strPath = BenchDataPath("crlf-" + std::to_string(state.range(0)) + "M.xml");
    const long nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return;
    const std::string strOut = RunDir().filePath(QStringLiteral("aligned.xml")).toStdString();
    const std::string strLint = RunDir().filePath(QStringLiteral("xmllint.xml")).toStdString();
    WriteProfileInt("Indent", "Symbol", 1);
    WriteProfileInt("Indent", "Spaces", 2);
    ALIGNRUN run;
    double dLint = 0;
    double dLintCpu = 0;
    for (auto _ : state) {
        const double dLintCpuStart = CpuSeconds(RUSAGE_CHILDREN);
        const Clock::time_point tLint = Clock::now();
        if (!SpawnAndWait({"xmllint", "--format", strPath, "-o", strLint})) {
            state.SkipWithError("xmllint --format failed");
            return;
        }
        dLint = SecondsSince(tLint);
        dLintCpu = CpuSeconds(RUSAGE_CHILDREN) - dLintCpuStart;
        QFile::remove(QString::fromStdString(strLint));
        run = AlignAndSave(strPath, strOut, state.range(1) != 0);
        if (!run.bOk) {
            state.SkipWithError("Align Document or Save did not run");
            return;
        }
        state.SetIterationTime(run.dTotal);
        QFile::remove(QString::fromStdString(strOut));
    }
    rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    ReportRun(state, run, nSize);
    state.counters["xmllint_s"] = dLint;
    state.counters["xmllint_peak_MiB"] = children.ru_maxrss / 1024.0;
    state.counters["xmllint_cpu_s"] = dLintCpu;
    state.counters["time_per_xmllint"] = run.dTotal / dLint;
    state.counters["cpu_per_xmllint"] = run.dCpu / dLintCpu;
    state.SetBytesProcessed(state.iterations() * nSize);
}
BENCHMARK(BM_AlignDocumentAndSave)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->ArgNames({"MB", "edited"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Texts that would stall a window that does not pump: five million
// one-character lines, and one line of 50 MB.
void BM_AlignOddShapes(benchmark::State& state)
{
    std::string strText = "<a>\n";
    if (state.range(0) == 0) {
        for (int i = 0; i < 5000000; ++i)
            strText += "x\n";
    } else {
        strText += "   <b>";
        while (strText.size() < 50000000)
            strText += "<c>lorem ipsum</c> ";
        strText += "</b>   \n";
    }
    strText += "</a>\n";
    const std::string strPath = RunDir().filePath(QStringLiteral("odd.xml")).toStdString();
    QFile file(QString::fromStdString(strPath));
    if (!file.open(QIODevice::WriteOnly) || file.write(strText.data(), qint64(strText.size())) != qint64(strText.size())) {
        state.SkipWithError("cannot write the text");
        return;
    }
    file.close();
    std::string().swap(strText);
    const std::string strOut = RunDir().filePath(QStringLiteral("odd-aligned.xml")).toStdString();
    ALIGNRUN run;
    for (auto _ : state) {
        run = AlignAndSave(strPath, strOut);
        if (!run.bOk) {
            state.SkipWithError("Align Document or Save did not run");
            return;
        }
        state.SetIterationTime(run.dTotal);
    }
    ReportRun(state, run, long(QFileInfo(QString::fromStdString(strPath)).size()));
    QFile::remove(QString::fromStdString(strPath));
    QFile::remove(QString::fromStdString(strOut));
}
BENCHMARK(BM_AlignOddShapes)->Arg(0)->Arg(1)->ArgNames({"long_line"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
