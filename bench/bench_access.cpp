// What a screen reader's first questions cost on a big file just opened:
// the caret's offset and its line at the top, the offset of the last line,
// and the whole text's character count, each asked of a new index.
//
//   build/bench/bench_access --benchmark_counters_tabular=true

#include "BenchSupport.h"
#include "BufferLoads.h"
#include "textbuffer/CTextBuffer.h"
#include "textview/CCharOffsetIndex.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

enum Question { CARET_AT_TOP, LAST_LINE, CHARACTER_COUNT };

CTextBuffer* Loaded(benchmark::State& state, const std::string& strName)
{
    static std::string s_strName;
    static std::unique_ptr<CTextBuffer> s_pBuffer;
    if (s_strName != strName) {
        s_pBuffer.reset();
        const std::string strPath = BenchDataPath(strName);
        if (!NeedBenchFile(state, strPath, FileSize(strPath)))
            return nullptr;
        auto pBuffer = std::make_unique<CTextBuffer>();
        if (!LoadOrSkip(state, *pBuffer, strPath))
            return nullptr;
        s_pBuffer = std::move(pBuffer);
        s_strName = strName;
    }
    return s_pBuffer.get();
}

void Ask(benchmark::State& state, const std::string& strName)
{
    CTextBuffer* pBuffer = Loaded(state, strName);
    if (!pBuffer)
        return;
    const int nLast = pBuffer->LineCount() - 1;
    for (auto _ : state) {
        CCharOffsetIndex index(*pBuffer);
        switch (state.range(0)) {
        case CARET_AT_TOP:
            benchmark::DoNotOptimize(index.OffsetOf(CPoint(0, 0)));
            benchmark::DoNotOptimize(index.PosAt(index.Clamp(40)));
            break;
        case LAST_LINE:
            benchmark::DoNotOptimize(index.OffsetOf(CPoint(0, nLast)));
            break;
        default:
            benchmark::DoNotOptimize(index.Length());
        }
    }
}

void BM_FirstQuestion100M(benchmark::State& state)
{
    Ask(state, "crlf-100M.xml");
}
BENCHMARK(BM_FirstQuestion100M)->Arg(CARET_AT_TOP)->Arg(LAST_LINE)->Arg(CHARACTER_COUNT)->Unit(benchmark::kMillisecond);

void BM_FirstQuestion1G(benchmark::State& state)
{
    Ask(state, "crlf-1G.xml");
}
BENCHMARK(BM_FirstQuestion1G)->Arg(CARET_AT_TOP)->Arg(LAST_LINE)->Arg(CHARACTER_COUNT)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
