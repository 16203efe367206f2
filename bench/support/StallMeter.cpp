/*
 * Keeps one user event of its own in the Qt queue; each arrival measures the time since the
 * previous one, keeps the larger values and posts the next. The constructor posts the first.
 */
#include "StallMeter.h"

#include <QCoreApplication>
#include <QEvent>

#include <time.h>

#include <algorithm>

namespace {

// Counts the calling thread only, so the meter must be read on the thread that handles its events.
double ThreadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

} // namespace

CStallMeter::CStallMeter() : m_tLast(Clock::now()), m_dCpuLast(ThreadCpuSeconds())
{
    Post();
}

double CStallMeter::LongestSeconds() const
{
    // The gap still open counts too.
    return std::max(m_dLongest, std::chrono::duration<double>(Clock::now() - m_tLast).count());
}

double CStallMeter::LongestCpuSeconds() const
{
    return std::max(m_dLongestCpu, ThreadCpuSeconds() - m_dCpuLast);
}

bool CStallMeter::event(QEvent* pEvent)
{
    if (pEvent->type() != QEvent::User)
        return QObject::event(pEvent);
    const Clock::time_point tNow = Clock::now();
    const double dCpuNow = ThreadCpuSeconds();
    m_dLongest = std::max(m_dLongest, std::chrono::duration<double>(tNow - m_tLast).count());
    m_dLongestCpu = std::max(m_dLongestCpu, dCpuNow - m_dCpuLast);
    m_tLast = tNow;
    m_dCpuLast = dCpuNow;
    Post();
    return true;
}

void CStallMeter::Post()
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}
