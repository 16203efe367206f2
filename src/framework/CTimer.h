#pragma once

#include <functional>
#include <memory>

class QTimer;

// Calls a function every nElapse milliseconds from the event loop while it
// runs, for work that is not a view's (a view has SetTimer).
class CTimer {
public:
    explicit CTimer(std::function<void()> fnTick);
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    void Start(int nElapse);
    void Stop();
    bool IsActive() const;

private:
    std::unique_ptr<QTimer> m_pTimer;
};
