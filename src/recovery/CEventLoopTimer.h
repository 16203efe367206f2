#pragma once

#include "framework/CTimer.h"
#include "recovery/IRecoveryTimer.h"

#include <functional>

// The recovery schedule's wake-ups from the event loop, and the system's
// steady clock.
class CEventLoopTimer : public IRecoveryTimer {
public:
    explicit CEventLoopTimer(std::function<void()> fnWake);

    void Start(int nMilliseconds) override;
    void Stop() override;
    bool IsActive() const override;
    int64_t Now() const override;

private:
    void OnTick();

    std::function<void()> m_fnWake;
    CTimer m_timer;
};
