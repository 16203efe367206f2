#pragma once

#include <cstdint>

// What the recovery schedule needs of the event loop: one wake-up at a time
// and a steady clock. The program's is CEventLoopTimer; tests drive their
// own time.
class IRecoveryTimer {
public:
    virtual ~IRecoveryTimer() = default;
    // Wakes the owner once, nMilliseconds from now (0: at the next turn of
    // the loop), in place of any wake-up planned before.
    virtual void Start(int nMilliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // Milliseconds of a clock that never goes back.
    virtual int64_t Now() const = 0;
};
