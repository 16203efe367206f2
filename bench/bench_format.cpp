// Format Document and Linearize Document on big documents as the user runs
// them: the command parses the text (without a tree, the open's being
// current), the progress dialog opens and Start is pressed, the pass lays
// the text out and the tree's lines follow the tags; then Save writes the
// file. xmllint --format does the same job in the same run, for comparison.
//
// The one-line file is made from bench/data/crlf-100M.xml (see
// bench/genxml.py) with xmllint --noblanks, which keeps the line feeds of
// comments and text and the blanks of what it takes for mixed content, so
// it is one long line per such place: about 58,000 lines of 77.6 MB.
// Times are wall-clock times, as the user waits for them; peak memory is
// the process's, reset before each run, against the size of the file.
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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

QTemporaryDir& RunDir()
{
    static QTemporaryDir s_dir;
    static const bool s_bSet = [] {
        qputenv("XDG_CONFIG_HOME", s_dir.filePath(QStringLiteral("config")).toLocal8Bit());
        return true;
    }();
    (void)s_bSet;
    return s_dir;
}

std::string RunPath(const char* pszName)
{
    return RunDir().filePath(QString::fromUtf8(pszName)).toStdString();
}

// The peak resident size starts again from what is resident now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct RUN {
    double dCommand = 0; // the command, its dialog and the parse after it
    double dTotal = 0;   // and Save
    double dStall = 0;   // longest time without handling events
    double dPeakMiB = 0;
    double dBeforeMiB = 0; // resident with the document open
    int nLinesBefore = 0;
    int nLinesAfter = 0;
    bool bOk = false;
};

// Opens a copy of strPath made at strOut (not timed), when bEdited types a
// blank at its start and takes it out again (the text is the same, but the
// tree of the open is no longer known to be its own), runs the command as
// the user would and, when bSave, saves it.
RUN RunCommand(const std::string& strPath, UINT nCommand, bool bSave, const std::string& strOut, bool bEdited = false)
{
    RUN run;
    const std::unique_ptr<CQuilletApp> pApp = StartAppOnCopy(strPath, strOut);
    if (!pApp)
        return run;
    auto* pDoc = static_cast<CQuilletDoc*>(pApp->GetDocument());
    run.nLinesBefore = pDoc->TextBuffer().LineCount();
    if (bEdited) {
        int nEndLine = 0;
        int nEndChar = 0;
        pDoc->TextBuffer().InsertNoUndo(nullptr, 0, 0, " ", nEndLine, nEndChar);
        pDoc->TextBuffer().RemoveNoUndo(nullptr, 0, 0, nEndLine, nEndChar);
    }
    const CPromptHookScope hooks({nullptr, nullptr,
                                  [&run](QDialog& dlg) {
                                      dlg.show();
                                      QTest::mouseClick(dlg.findChild<QPushButton*>(QString::number(IDC_ALIGN_START)),
                                                        Qt::LeftButton);
                                      QApplication::processEvents();
                                      run.bOk = true;
                                      return dlg.result();
                                  },
                                  nullptr});
    run.dBeforeMiB = ProcStatusMiB("VmRSS:");
    ResetPeak();
    auto pStalls = std::make_unique<CStallMeter>();
    const Clock::time_point tStart = Clock::now();
    pApp->GetMainWnd()->ExecuteCommand(nCommand);
    QApplication::processEvents();
    run.dCommand = SecondsSince(tStart);
    if (bSave)
        run.bOk = run.bOk && pApp->GetMainWnd()->ExecuteCommand(ID_FILE_SAVE) && !pDoc->IsModified();
    run.dTotal = SecondsSince(tStart);
    run.dStall = pStalls->LongestSeconds();
    run.dPeakMiB = ProcStatusMiB("VmHWM:");
    run.nLinesAfter = pDoc->TextBuffer().LineCount();
    return run;
}

double XmllintFormat(const std::string& strIn, const std::string& strOut)
{
    const Clock::time_point t = Clock::now();
    const bool bOk = SpawnAndWait({"xmllint", "--format", strIn, "-o", strOut});
    return bOk ? SecondsSince(t) : -1;
}

// one.xml, made once per run.
const std::string& OneLineFile()
{
    static const std::string s_strPath = [] {
        const std::string strPath = RunPath("one.xml");
        const std::string strSource = BenchDataPath("crlf-100M.xml");
        if (FileSize(strSource) < 0 || !SpawnAndWait({"sh", "-c", "xmllint --noblanks '" + strSource + "' > '" + strPath + "'"}))
            return std::string();
        return strPath;
    }();
    return s_strPath;
}

void Report(benchmark::State& state, const RUN& run, double dLint, long nSize)
{
    state.counters["lines_before"] = run.nLinesBefore;
    state.counters["lines_after"] = run.nLinesAfter;
    state.counters["command_s"] = run.dCommand;
    state.counters["total_s"] = run.dTotal;
    state.counters["longest_stall_ms"] = run.dStall * 1000;
    state.counters["peak_rss_MiB"] = run.dPeakMiB;
    state.counters["peak_per_file"] = run.dPeakMiB * 1048576.0 / nSize;
    state.counters["added_per_file"] = (run.dPeakMiB - run.dBeforeMiB) * 1048576.0 / nSize;
    state.counters["file_MB"] = nSize / 1e6;
    if (dLint > 0) {
        state.counters["xmllint_format_s"] = dLint;
        state.counters["time_per_xmllint"] = run.dTotal / dLint;
    }
}

// Format of the one-line file, then Linearize of what it saved, each with
// xmllint --format on its input in the same run.
void BM_FormatAndLinearize(benchmark::State& state)
{
    const bool bLinearize = state.range(0) == 1;
    const std::string& strOne = OneLineFile();
    if (strOne.empty()) {
        state.SkipWithError("no bench/data/crlf-100M.xml, or xmllint failed: make it with bench/genxml.py");
        return;
    }
    const std::string strFormatted = RunPath("formatted.xml");
    const std::string strIn = bLinearize ? strFormatted : strOne;
    if (bLinearize && FileSize(strFormatted) < 0) {
        state.SkipWithError("run the Format benchmark first");
        return;
    }
    RUN run;
    double dLint = 0;
    for (auto _ : state) {
        dLint = XmllintFormat(strIn, RunPath("xmllint.xml"));
        QFile::remove(QString::fromStdString(RunPath("xmllint.xml")));
        run = RunCommand(strIn, bLinearize ? ID_XML_LINEARIZE : ID_XML_FORMAT, true,
                         bLinearize ? RunPath("linear.xml") : strFormatted);
        if (!run.bOk) {
            state.SkipWithError("the command or Save did not run");
            return;
        }
        state.SetIterationTime(run.dTotal);
    }
    Report(state, run, dLint, FileSize(strIn));
}
BENCHMARK(BM_FormatAndLinearize)->Arg(0)->Arg(1)->ArgNames({"linearize"})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Format of an already formatted file (the one the benchmark above saved)
// against Align Document on it: both find nothing or little to do. Just
// opened, Align needs no parse and Format a parse without a tree; after an
// edit both parse with the tree.
void BM_FormatFormatted(benchmark::State& state)
{
    const bool bAlign = state.range(0) == 1;
    const bool bEdited = state.range(1) == 1;
    const std::string strFormatted = RunPath("formatted.xml");
    if (FileSize(strFormatted) < 0) {
        state.SkipWithError("run the Format benchmark first");
        return;
    }
    RUN run;
    for (auto _ : state) {
        run = RunCommand(strFormatted, bAlign ? ID_XML_ALIGN : ID_XML_FORMAT, false, RunPath("unsaved.xml"), bEdited);
        if (!run.bOk) {
            state.SkipWithError("the command did not run");
            return;
        }
        state.SetIterationTime(run.dCommand);
    }
    Report(state, run, 0, FileSize(strFormatted));
}
BENCHMARK(BM_FormatFormatted)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"align", "edited"})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
