/*
 * Times how long a text buffer takes to load a file and how much resident memory that adds.
 * TimeLoads runs the iterations, with LoadOrSkip doing the load and CLapTimer measuring it apart
 * from the benchmark's own clock.
 */
#include "BufferLoads.h"

#include "BenchSupport.h"
#include "textbuffer/CTextBuffer.h"

#include <chrono>
#include <memory>

namespace {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

CLapTimer::CLapTimer() : m_dStart(NowMs()) {}

double CLapTimer::Lap()
{
    const double dNow = NowMs();
    const double dLap = dNow - m_dStart;
    // The next lap starts at the reading that ended this one, so no time falls between laps.
    m_dStart = dNow;
    return dLap;
}

bool LoadOrSkip(benchmark::State& state, CTextBuffer& buffer, const std::string& strPath)
{
    if (buffer.LoadText(strPath.c_str(), LINEEND_DETECT))
        return true;
    state.SkipWithError("LoadText failed");
    return false;
}

double TimeLoads(benchmark::State& state, const std::string& strPath, const std::function<bool(CTextBuffer&)>& fnThen)
{
    double dGrowth = 0;
    double dLoadMs = 0;
    for (auto _ : state) {
        auto pBuffer = std::make_unique<CTextBuffer>();
        // Memory is read before the timer starts and after the lap is taken, which keeps the
        // reading of /proc out of load_ms.
        const double dBefore = ProcStatusMiB("VmRSS:");
        CLapTimer timer;
        if (!LoadOrSkip(state, *pBuffer, strPath))
            return -1;
        dLoadMs += timer.Lap();
        dGrowth = ProcStatusMiB("VmRSS:") - dBefore;
        if (!fnThen(*pBuffer))
            return -1;
        state.PauseTiming();
        pBuffer.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = benchmark::Counter(dLoadMs, benchmark::Counter::kAvgIterations);
    return dGrowth;
}
