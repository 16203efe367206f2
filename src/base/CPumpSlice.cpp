// The coarse clock that lets a long loop give the event loop its turn once a
// time slice.

#include "base/CPumpSlice.h"

#include <time.h>

#include <algorithm>

namespace {

long long Nanoseconds(const timespec& ts)
{
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The coarse clock is read in a few nanoseconds where the exact one takes
// tens, and a loop asks before every step. It lags the exact time by up to
// its resolution, a tick of the kernel (1 to 10 ms).
long long CoarseNow()
{
    timespec ts {};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return Nanoseconds(ts);
}

// A slice ends a resolution early by the coarse clock, so that it lasts no
// longer than kSlice.
long long SliceLength()
{
    static const long long s_nLength = [] {
        const long long nSlice = std::chrono::nanoseconds(CPumpSlice::kSlice).count();
        timespec res {};
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &res) != 0)
            return nSlice;
        return nSlice - std::min(Nanoseconds(res), nSlice / 2);
    }();
    return s_nLength;
}

} // namespace

bool CPumpSlice::s_bActive = false;
long long CPumpSlice::s_nSliceEnd = 0;

// The first pump of a loop does its work at once.
CPumpSlice::CPumpSlice() : m_bWasActive(s_bActive)
{
    s_bActive = true;
    s_nSliceEnd = 0;
}

CPumpSlice::~CPumpSlice()
{
    s_bActive = m_bWasActive;
}

bool CPumpSlice::IsPumpDue()
{
    return !s_bActive || CoarseNow() >= s_nSliceEnd;
}

void CPumpSlice::StartSlice()
{
    s_nSliceEnd = CoarseNow() + SliceLength();
}
