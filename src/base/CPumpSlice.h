#pragma once

#include <chrono>

// While one lives, PumpMessages handles the waiting events and the idle work
// only once a slice of time has passed since it last did, and otherwise just
// reads a coarse clock. A loop that pumps before each of millions of steps
// stays fast, and the window still answers within a slice.
class CPumpSlice {
public:
    static constexpr std::chrono::milliseconds kSlice{25};

    CPumpSlice();
    ~CPumpSlice();
    CPumpSlice(const CPumpSlice&) = delete;
    CPumpSlice& operator=(const CPumpSlice&) = delete;

    // True when PumpMessages should do its work now: always, unless a slice
    // is running.
    static bool IsPumpDue();
    // PumpMessages has done its work: the next slice starts.
    static void StartSlice();

private:
    bool m_bWasActive;
    static bool s_bActive;
    static long long s_nSliceEnd; // nanoseconds of the coarse clock
};
