// Find Next and Replace All on a big document, against grep and sed.
//
// Reads bench/data/crlf-100M.xml; make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
// grep -F -i -c (in a UTF-8 locale for a pattern beyond ASCII) and
// sed 's/PAT/REP/g' run on the same file in the same run.
// Times are CPU times (the machine may be busy with other work).
#include "BenchSupport.h"
#include "platform/CWndView.h"
#include "platform/Prompts.h"
#include "search/CTextSearch.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextEditView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace {

// Only the document's last line, "</catalog>", holds it.
const char* const LAST_LINE_PATTERN = "</CATALOG>";
// Put in before the last line; the file holds no other "Müller".
const char* const NON_ASCII_LINE = "<!-- M\xC3\xBCller -->\r\n";
const char* const NON_ASCII_PATTERN = "M\xC3\x9CLLER";
const char* const REGEX_PATTERN = "</CAT[a-z]+>";
// The attribute below with its value as a group.
const char* const REGEX_REPLACED = "unit=\"([^\"]*)\"";
const char* const REGEX_REPLACEMENT = "size=\"$1\"";
// An attribute name of about one element in nine.
const char* const REPLACED = "unit=\"";
const char* const REPLACEMENT = "size=\"";

std::string BenchFile()
{
    return BenchDataPath("crlf-100M.xml");
}

// A shown edit view on the file, as the user sees it.
struct LoadedView {
    bool Load(benchmark::State& state, const std::string& strPath)
    {
        if (!buffer.LoadText(strPath.c_str(), LINEEND_DETECT)) {
            state.SkipWithError("LoadText failed");
            return false;
        }
        view.GetWidget()->resize(1000, 800);
        view.BindBuffer(&buffer);
        view.GetWidget()->show();
        QApplication::processEvents();
        return true;
    }
    CTextBuffer buffer;
    CTextEditView view;
};

// Calls fnSeen for every event of one type that reaches a widget.
class CEventWatch : public QObject {
public:
    CEventWatch(QWidget* pWidget, QEvent::Type nType, std::function<void()> fnSeen)
        : m_nType(nType), m_fnSeen(std::move(fnSeen))
    {
        pWidget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == m_nType)
            m_fnSeen();
        return false;
    }

private:
    QEvent::Type m_nType;
    std::function<void()> m_fnSeen;
};

long CountIn(const CTextBuffer& buffer, std::string_view strWhat)
{
    long nCount = 0;
    for (int i = 0; i < buffer.LineCount(); ++i) {
        const std::string_view line(buffer.LineChars(i), buffer.LineLength(i));
        for (size_t p = line.find(strWhat); p != std::string_view::npos; p = line.find(strWhat, p + 1))
            ++nCount;
    }
    return nCount;
}

// Runs a program under /usr/bin/time with its output thrown away; its CPU
// time in seconds, or -1.
double ChildCpuSeconds(const std::string& strCommand)
{
    const std::string strReport = "/tmp/quillet-bench-find-" + std::to_string(getpid());
    if (!SpawnAndWait({"/usr/bin/time", "-f", "%U %S", "-o", strReport, "sh", "-c", "(" + strCommand + ") > /dev/null"}))
        return -1;
    double dUser = 0;
    double dSystem = 0;
    std::ifstream(strReport) >> dUser >> dSystem;
    std::remove(strReport.c_str());
    return dUser + dSystem;
}

void TimeChild(benchmark::State& state, const std::string& strCommand)
{
    const long nSize = FileSize(BenchFile());
    if (!NeedBenchFile(state, BenchFile(), nSize))
        return;
    for (auto _ : state) {
        const double dSeconds = ChildCpuSeconds(strCommand);
        if (dSeconds < 0) {
            state.SkipWithError(("failed: " + strCommand).c_str());
            return;
        }
        state.SetIterationTime(dSeconds);
    }
    state.SetBytesProcessed(state.iterations() * nSize);
}

// Find Next from the top, without case, of a pattern with the SEARCH_
// options, found only near the end (on the last line, or on pszLine put in
// before it): the whole text is searched and the match selected and shown.
void FindNextFromTop(benchmark::State& state, const char* pszPattern, uint32_t dwOptions, const char* pszLine)
{
    const long nSize = FileSize(BenchFile());
    if (!NeedBenchFile(state, BenchFile(), nSize))
        return;
    LoadedView loaded;
    if (!loaded.Load(state, BenchFile()))
        return;
    if (pszLine) {
        int nEndLine, nEndChar;
        loaded.buffer.InsertString(nullptr, loaded.buffer.LineCount() - 1, 0, pszLine, nEndLine, nEndChar,
                                   EA_TYPING);
    }
    CPoint ptFound;
    int nLength = 0;
    for (auto _ : state) {
        if (!CTextSearch(loaded.buffer).FindInText(pszPattern, CPoint(0, 0), dwOptions, true, ptFound, &nLength)) {
            state.SkipWithError("pattern not found");
            return;
        }
        loaded.view.HighlightRange(ptFound, nLength);
    }
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["found_line"] = ptFound.y + 1;
}

void BM_FindNextLastLine(benchmark::State& state)
{
    FindNextFromTop(state, LAST_LINE_PATTERN, 0, nullptr);
}
BENCHMARK(BM_FindNextLastLine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_GrepCountIgnoreCase(benchmark::State& state)
{
    TimeChild(state, std::string("grep -F -i -c '") + LAST_LINE_PATTERN + "' " + BenchFile());
}
BENCHMARK(BM_GrepCountIgnoreCase)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same for a pattern with letters beyond ASCII, compared by their case
// folding, on a line put in before the last one.
void BM_FindNextNonAscii(benchmark::State& state)
{
    FindNextFromTop(state, NON_ASCII_PATTERN, 0, NON_ASCII_LINE);
}
BENCHMARK(BM_FindNextNonAscii)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_GrepCountIgnoreCaseNonAscii(benchmark::State& state)
{
    // grep finds nothing in the file itself, which it reports as a failure.
    TimeChild(state, std::string("LC_ALL=C.UTF-8 grep -F -i -c '") + NON_ASCII_PATTERN + "' " + BenchFile()
                  + "; [ $? -le 1 ]");
}
BENCHMARK(BM_GrepCountIgnoreCaseNonAscii)->Unit(benchmark::kMillisecond)->UseManualTime();

// Find Next of a regular expression without case; only the last line,
// "</catalog>", matches it.
void BM_FindNextRegex(benchmark::State& state)
{
    FindNextFromTop(state, REGEX_PATTERN, SEARCH_REGEX, nullptr);
}
BENCHMARK(BM_FindNextRegex)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_GrepPerlCountIgnoreCase(benchmark::State& state)
{
    TimeChild(state, std::string("grep -P -i -c '") + REGEX_PATTERN + "' " + BenchFile());
}
BENCHMARK(BM_GrepPerlCountIgnoreCase)->Unit(benchmark::kMillisecond)->UseManualTime();

// Replace All through the Replace dialog over the whole file, from the top,
// with the window shown; counts the replacements and the longest time the
// window went without a repaint.
void ReplaceAllThroughTheDialog(benchmark::State& state, bool bRegex)
{
    const long nSize = FileSize(BenchFile());
    if (!NeedBenchFile(state, BenchFile(), nSize))
        return;
    long nReplaced = 0;
    qint64 nLongestGapMs = 0;
    int nPaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadedView loaded;
        if (!loaded.Load(state, BenchFile()))
            return;
        QElapsedTimer clock;
        qint64 nLastPaint = 0;
        CEventWatch paints(loaded.view.GetWnd()->viewport(), QEvent::Paint, [&] {
            nLongestGapMs = std::max(nLongestGapMs, clock.elapsed() - nLastPaint);
            nLastPaint = clock.elapsed();
            ++nPaints;
        });
        PROMPTHOOKS hooks;
        hooks.pfnMessageBox = [](const std::string&, UINT) { return IDOK; };
        hooks.pfnModal = [bRegex](QDialog& dlg) {
            dlg.show();
            auto* pRegex = dlg.findChild<QAbstractButton*>(QString::number(IDC_REGULAR_EXPRESSION));
            pRegex->setChecked(bRegex);
            dlg.findChild<QLineEdit*>(QString::number(IDC_FIND_WHAT))->setText(bRegex ? REGEX_REPLACED : REPLACED);
            dlg.findChild<QLineEdit*>(QString::number(IDC_REPLACE_WITH))
                ->setText(bRegex ? REGEX_REPLACEMENT : REPLACEMENT);
            dlg.findChild<QAbstractButton*>(QString::number(IDC_REPLACE_ALL))->click();
            dlg.findChild<QAbstractButton*>(QString::number(IDCANCEL))->click();
            return dlg.result();
        };
        CPromptHookScope scope(std::move(hooks));
        state.ResumeTiming();
        clock.start();
        loaded.view.OnCmdMsg(ID_EDIT_REPLACE, CN_COMMAND, nullptr);
        nLongestGapMs = std::max(nLongestGapMs, clock.elapsed() - nLastPaint);
        state.PauseTiming();
        nReplaced = CountIn(loaded.buffer, REPLACEMENT);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["replaced"] = static_cast<double>(nReplaced);
    state.counters["paints"] = nPaints;
    state.counters["longest_paint_gap_ms"] = static_cast<double>(nLongestGapMs);
}

void BM_ReplaceAll(benchmark::State& state)
{
    ReplaceAllThroughTheDialog(state, false);
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);

// The same attributes by a regular expression with a group.
void BM_ReplaceAllRegex(benchmark::State& state)
{
    ReplaceAllThroughTheDialog(state, true);
}
BENCHMARK(BM_ReplaceAllRegex)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);

void BM_SedReplaceAll(benchmark::State& state)
{
    TimeChild(state, std::string("sed 's/") + REPLACED + "/" + REPLACEMENT + "/g' " + BenchFile());
}
BENCHMARK(BM_SedReplaceAll)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SedExtendedReplaceAll(benchmark::State& state)
{
    TimeChild(state, std::string("sed -E 's/unit=\"([^\"]*)\"/size=\"\\1\"/g' ") + BenchFile());
}
BENCHMARK(BM_SedExtendedReplaceAll)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
