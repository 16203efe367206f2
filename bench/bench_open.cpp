// Opening a big file: reading it beside the current text, parsing it into
// the element tree and the line-depth map, and putting both in place, with
// the progress display and its turns of the event loop.
//
// Reads bench/data/crlf-100M.xml and, when present, bench/data/crlf-1G.xml:
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml
//   python3 bench/genxml.py --size 1G --seed 1 -o bench/data/crlf-1G.xml
// The peak memory is the whole process's: run one size per process, e.g.
//   build/bench/bench_open --benchmark_filter=BM_Open/1000
//
// BM_OpenInTheWindow opens the same files in the shown main window and
// times when the text is first painted and when the tree is complete,
// against xmllint --noout --stream on the same file in the same run (by the
// clock on the wall, and in processor time against xmllint's own), one size
// per process:
//   build/bench/bench_open --benchmark_filter=BM_OpenInTheWindow/100
//
// BM_EditLongLine opens a document of one 100 MB line that it writes itself
// (<r>, then <a x="1">text</a> repeated, then </r> and CR LF), types at the
// end of the line and at its start, undoes and types again, and gives the
// memory held after the open and after the edits, and the peak, against the
// file's size: the text buffer alone (document:0) and the whole document
// with its element tree (document:1), one per process:
//   build/bench/bench_open --benchmark_filter=BM_EditLongLine/document:1
#include "BenchSupport.h"
#include "StallMeter.h"
#include "app/CMainFrame.h"
#include "framework/CView.h"
#include "res/ResourceData.h"
#include "xml/CQuilletDoc.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The recovery journal and the settings of the run stay in a folder of
// their own, removed at the end.
QTemporaryDir& UseRunDir()
{
    static QTemporaryDir s_dir;
    qputenv("XDG_STATE_HOME", s_dir.filePath(QStringLiteral("state")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", s_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    return s_dir;
}

std::string BenchFile(int nMegabytes)
{
    return BenchDataPath(nMegabytes >= 1000 ? "crlf-" + std::to_string(nMegabytes / 1000) + "G.xml"
                                            : "crlf-" + std::to_string(nMegabytes) + "M.xml");
}

// The file of the size the benchmark's argument names, in MB, with the run's
// own folders; empty, the benchmark skipped, when it has not been made.
std::string ArgumentFile(benchmark::State& state, long& nSize)
{
    const std::string strPath = BenchFile(static_cast<int>(state.range(0)));
    nSize = FileSize(strPath);
    if (!NeedBenchFile(state, strPath, nSize))
        return {};
    UseRunDir();
    return strPath;
}

void BM_Open(benchmark::State& state)
{
    long nSize = 0;
    const std::string strPath = ArgumentFile(state, nSize);
    if (strPath.empty())
        return;
    const double dBaseMiB = ProcStatusMiB("VmRSS:");
    double dOpenMiB = 0;
    size_t nItems = 0;
    size_t nTreeBytes = 0;
    double dStall = 0;
    double dStallCpu = 0;
    for (auto _ : state) {
        CQuilletDoc doc;
        CStallMeter stalls;
        if (!doc.OnOpenDocument(strPath)) {
            state.SkipWithError("the file did not open");
            return;
        }
        state.PauseTiming();
        dStall = stalls.LongestSeconds();
        dStallCpu = stalls.LongestCpuSeconds();
        dOpenMiB = ProcStatusMiB("VmRSS:") - dBaseMiB;
        nItems = doc.ElementTree().GetCount();
        nTreeBytes = doc.ElementTree().GetMemorySize();
        state.ResumeTiming();
    }
    const double dFileMiB = nSize / 1048576.0;
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["items"] = static_cast<double>(nItems);
    // What the open document holds, and the most the process held, against
    // the file's size; the process held dBaseMiB before the first open.
    state.counters["open_per_file_byte"] = dOpenMiB / dFileMiB;
    state.counters["peak_per_file_byte"] = (ProcStatusMiB("VmHWM:") - dBaseMiB) / dFileMiB;
    state.counters["base_MiB"] = dBaseMiB;
    state.counters["tree_bytes_per_item"] = nItems ? double(nTreeBytes) / double(nItems) : 0.0;
    // The longest time the window went without a turn of the event loop.
    state.counters["longest_stall_ms"] = dStall * 1000;
    state.counters["longest_stall_cpu_ms"] = dStallCpu * 1000;
}
BENCHMARK(BM_Open)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

using Clock = std::chrono::steady_clock;

double ThreadCpuMilliseconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The first paint of a widget once the text holds more than the one empty
// line of a new document: the open's text is on screen.
class CFirstTextPaint : public QObject {
public:
    CFirstTextPaint(QWidget* pWidget, const CTextBuffer& text) : m_text(text) { pWidget->installEventFilter(this); }
    bool Seen() const { return m_bSeen; }
    Clock::time_point When() const { return m_tSeen; }
    // This thread's processor time then.
    double CpuMilliseconds() const { return m_dCpuMs; }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && !m_bSeen && m_text.LineCount() > 1) {
            m_bSeen = true;
            m_tSeen = Clock::now();
            m_dCpuMs = ThreadCpuMilliseconds();
        }
        return false;
    }

private:
    const CTextBuffer& m_text;
    bool m_bSeen = false;
    Clock::time_point m_tSeen;
    double m_dCpuMs = 0;
};

double MillisecondsBetween(Clock::time_point tFrom, Clock::time_point tTo)
{
    return std::chrono::duration<double, std::milli>(tTo - tFrom).count();
}

void BM_OpenInTheWindow(benchmark::State& state)
{
    long nSize = 0;
    const std::string strPath = ArgumentFile(state, nSize);
    if (strPath.empty())
        return;
    double dXmllintPeak = 0;
    const Clock::time_point tXmllint = Clock::now();
    const double dXmllintMs = XmllintSeconds({"--noout", "--stream"}, strPath, dXmllintPeak) * 1000;
    const double dXmllintWallMs = MillisecondsBetween(tXmllint, Clock::now());
    if (dXmllintMs < 0) {
        state.SkipWithError("xmllint failed");
        return;
    }
    InitResourceData();
    double dTextMs = 0;
    double dTreeMs = 0;
    double dTextCpuMs = 0;
    double dTreeCpuMs = 0;
    for (auto _ : state) {
        CQuilletDoc doc;
        CMainFrame frame;
        if (!frame.LoadFrame(IDR_MAINFRAME, &doc) || !doc.OnNewDocument()) {
            state.SkipWithError("no main window");
            return;
        }
        frame.show();
        frame.InitialUpdateFrame(&doc);
        QApplication::processEvents();
        auto* pTextView = static_cast<QAbstractScrollArea*>(doc.FindXmlView()->GetWidget());
        const CFirstTextPaint paint(pTextView->viewport(), doc.TextBuffer());
        const Clock::time_point tStart = Clock::now();
        const double dCpuStart = ThreadCpuMilliseconds();
        if (!doc.OnOpenDocument(strPath) || !paint.Seen()) {
            state.SkipWithError(paint.Seen() ? "the file did not open" : "the text was not painted during the open");
            return;
        }
        const Clock::time_point tTree = Clock::now();
        dTreeCpuMs = ThreadCpuMilliseconds() - dCpuStart;
        dTextCpuMs = paint.CpuMilliseconds() - dCpuStart;
        dTextMs = MillisecondsBetween(tStart, paint.When());
        dTreeMs = MillisecondsBetween(tStart, tTree);
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * nSize);
    state.counters["text_shown_ms"] = dTextMs;
    state.counters["tree_complete_ms"] = dTreeMs;
    state.counters["xmllint_stream_ms"] = dXmllintWallMs;
    state.counters["xmllint_stream_cpu_ms"] = dXmllintMs;
    state.counters["text_per_xmllint"] = dTextMs / dXmllintWallMs;
    state.counters["tree_per_xmllint"] = dTreeMs / dXmllintWallMs;
    // Processor time against xmllint's, which a busy machine stretches
    // less than the time on the wall.
    state.counters["text_cpu_per_xmllint"] = dTextCpuMs / dXmllintMs;
    state.counters["tree_cpu_per_xmllint"] = dTreeCpuMs / dXmllintMs;
}
BENCHMARK(BM_OpenInTheWindow)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Written piece by piece, so that the file's text is never held here.
std::string WriteOneLineFile(const QTemporaryDir& dir, long nBytes)
{
    const std::string strPath = dir.filePath(QStringLiteral("line.xml")).toStdString();
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    std::string strPiece;
    for (int i = 0; i < 4096; ++i)
        strPiece += "<a x=\"1\">text</a>";
    out << "<r>";
    for (long nWritten = 3; nWritten < nBytes; nWritten += static_cast<long>(strPiece.size()))
        out << strPiece;
    out << "</r>\r\n";
    return out.good() ? strPath : std::string();
}

// The memory the process held at its most from now on.
void ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void Type(CTextBuffer& buffer, CPoint pt, const char* pszText)
{
    for (; *pszText; ++pszText) {
        const char sz[2] = {*pszText, '\0'};
        int nEndLine = 0;
        buffer.InsertString(nullptr, pt.y, pt.x, sz, nEndLine, pt.x, EA_TYPING);
    }
}

// End, typing, Home, typing, Undo (of both runs of typing, which join one
// group), End, typing.
void EditLineEnds(CTextBuffer& buffer)
{
    Type(buffer, CPoint(buffer.LineLength(0), 0), "xy");
    Type(buffer, CPoint(0, 0), "ab");
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    Type(buffer, CPoint(buffer.LineLength(0), 0), "q");
}

void BM_EditLongLine(benchmark::State& state)
{
    const bool bDocument = state.range(0) != 0;
    const std::string strPath = WriteOneLineFile(UseRunDir(), 100000000);
    const long nSize = FileSize(strPath);
    if (strPath.empty() || nSize <= 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    ResetPeakMemory();
    const double dBaseMiB = ProcStatusMiB("VmRSS:");
    double dOpenMiB = 0;
    double dEditedMiB = 0;
    size_t nItems = 0;
    size_t nTreeBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CQuilletDoc doc;
        CTextBuffer text;
        if (bDocument ? !doc.OnOpenDocument(strPath) : !text.LoadText(strPath.c_str(), LINEEND_DETECT)) {
            state.SkipWithError("the file did not open");
            return;
        }
        dOpenMiB = ProcStatusMiB("VmRSS:") - dBaseMiB;
        nItems = doc.ElementTree().GetCount();
        nTreeBytes = doc.ElementTree().GetMemorySize();
        state.ResumeTiming();
        EditLineEnds(bDocument ? doc.TextBuffer() : text);
        state.PauseTiming();
        dEditedMiB = ProcStatusMiB("VmRSS:") - dBaseMiB;
        state.ResumeTiming();
    }
    const double dFileMiB = nSize / 1048576.0;
    state.counters["open_per_file_byte"] = dOpenMiB / dFileMiB;
    state.counters["edited_per_file_byte"] = dEditedMiB / dFileMiB;
    state.counters["peak_per_file_byte"] = (ProcStatusMiB("VmHWM:") - dBaseMiB) / dFileMiB;
    state.counters["base_MiB"] = dBaseMiB;
    if (bDocument) {
        state.counters["items"] = static_cast<double>(nItems);
        state.counters["tree_bytes_per_item"] = nItems ? double(nTreeBytes) / double(nItems) : 0.0;
    }
}
BENCHMARK(BM_EditLongLine)->ArgName("document")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
