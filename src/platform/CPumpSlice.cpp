#include "platform/CPumpSlice.h"

bool CPumpSlice::s_bActive = false;
CPumpSlice::Clock::time_point CPumpSlice::s_tSliceEnd;

// The first pump of a loop does its work at once.
CPumpSlice::CPumpSlice() : m_bWasActive(s_bActive)
{
    s_bActive = true;
    s_tSliceEnd = Clock::time_point::min();
}

CPumpSlice::~CPumpSlice()
{
    s_bActive = m_bWasActive;
}

bool CPumpSlice::IsPumpDue()
{
    return !s_bActive || Clock::now() >= s_tSliceEnd;
}

void CPumpSlice::StartSlice()
{
    s_tSliceEnd = Clock::now() + kSlice;
}
