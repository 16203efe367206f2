// Costs of pasting 10 MB into the middle of a 1,000,000-line document and
// undoing it, against loading the same 10 MB from a file, and of Tab on a
// block of all 1,000,000 lines, through the edit view's real keys.
//
//   build/bench/bench_paste --benchmark_counters_tabular=true

#include "RunFixtures.h"
#include "ShownEditView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextEditView.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int kPastedLines = 200000; // about 10 MB

const std::string& PastedText()
{
    static const std::string s_strText = ItemLines(kPastedLines);
    return s_strText;
}

struct Fixture : ShownEditView {
    Fixture() : ShownEditView(1000000, LINEEND_CRLF) {}
};

Fixture& Million()
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>();
    return s_fixture;
}

// The clipboard holds the text as other programs put it there: LF between lines.
void PutPastedTextOnClipboard()
{
    std::string strLf;
    for (char ch : PastedText())
        if (ch != '\r')
            strLf += ch;
    QApplication::clipboard()->setText(QString::fromStdString(strLf));
}

void BM_LoadText10MB(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string strPath = dir.filePath(QStringLiteral("paste.xml")).toStdString();
    std::ofstream(strPath, std::ios::binary) << PastedText();
    CTextBuffer buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.LoadText(strPath.c_str(), LINEEND_DETECT));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PastedText().size()));
    state.counters["lines"] = buffer.LineCount();
}
BENCHMARK(BM_LoadText10MB)->Unit(benchmark::kMillisecond);

// Ctrl+V in the middle line; the undo afterwards is not counted.
void BM_Paste10MBInMiddle(benchmark::State& state)
{
    Fixture& f = Million();
    PutPastedTextOnClipboard();
    for (auto _ : state) {
        f.CaretToMiddle();
        f.Key(Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        state.PauseTiming();
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PastedText().size()));
    state.counters["lines"] = f.buffer.LineCount();
}
BENCHMARK(BM_Paste10MBInMiddle)->Unit(benchmark::kMillisecond);

// The same paste, and the turns of the event loop after it that measure the
// widths of the pasted lines for the horizontal bar.
void BM_Paste10MBAndMeasureItsLines(benchmark::State& state)
{
    Fixture& f = Million();
    PutPastedTextOnClipboard();
    int nTurns = 0;
    for (auto _ : state) {
        f.CaretToMiddle();
        f.Key(Qt::Key_V, Qt::ControlModifier);
        do {
            QApplication::processEvents();
            ++nTurns;
        } while (f.view.HasUnmeasuredLines());
        state.PauseTiming();
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PastedText().size()));
    state.counters["turns"] = double(nTurns) / double(state.iterations());
}
BENCHMARK(BM_Paste10MBAndMeasureItsLines)->Unit(benchmark::kMillisecond);

// Ctrl+Z of that paste; the paste before it is not counted.
void BM_UndoPaste10MB(benchmark::State& state)
{
    Fixture& f = Million();
    PutPastedTextOnClipboard();
    for (auto _ : state) {
        state.PauseTiming();
        f.CaretToMiddle();
        f.Key(Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        state.ResumeTiming();
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PastedText().size()));
}
BENCHMARK(BM_UndoPaste10MB)->Unit(benchmark::kMillisecond);

// Ctrl+A and Tab: every line of the million gets a TAB in one undo group.
void BM_TabOnAMillionLines(benchmark::State& state)
{
    Fixture& f = Million();
    for (auto _ : state) {
        f.Key(Qt::Key_A, Qt::ControlModifier);
        f.Key(Qt::Key_Tab);
        QApplication::processEvents();
        state.PauseTiming();
        f.Key(Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = f.buffer.LineCount();
}
BENCHMARK(BM_TabOnAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
