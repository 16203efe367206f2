#pragma once

#include <QObject>

#include <chrono>

// The longest time the event loop went without handling events, in wall
// time and in this thread's processor time (which a busy machine does not
// stretch): an event that posts itself again whenever it is handled notes
// the gaps. Each turn of the loop handles it once.
class CStallMeter : public QObject {
public:
    CStallMeter();
    double LongestSeconds() const;
    double LongestCpuSeconds() const;

protected:
    bool event(QEvent* pEvent) override;

private:
    using Clock = std::chrono::steady_clock;

    void Post();

    Clock::time_point m_tLast;
    double m_dCpuLast = 0;
    double m_dLongest = 0;
    double m_dLongestCpu = 0;
};
