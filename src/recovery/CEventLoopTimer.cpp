// The recovery schedule's timer and clock from the event loop.

#include "recovery/CEventLoopTimer.h"

#include <chrono>
#include <utility>

CEventLoopTimer::CEventLoopTimer(std::function<void()> fnWake)
    : m_fnWake(std::move(fnWake)), m_timer([this] { OnTick(); })
{
}

// CTimer repeats; a wake-up happens once.
void CEventLoopTimer::OnTick()
{
    m_timer.Stop();
    m_fnWake();
}

void CEventLoopTimer::Start(int nMilliseconds)
{
    m_timer.Start(nMilliseconds);
}

void CEventLoopTimer::Stop()
{
    m_timer.Stop();
}

bool CEventLoopTimer::IsActive() const
{
    return m_timer.IsActive();
}

int64_t CEventLoopTimer::Now() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
