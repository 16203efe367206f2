#pragma once

#include "base/CPumpSlice.h"
#include "framework/CInputHold.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QProgressBar;
class QWidget;

// A long job on the user-interface thread that the user can watch and
// abandon. Each Step gives the event loop its turn (once a time slice), so
// the windows repaint while keys and clicks wait. Once the job has run for
// half a second, its text and percentage show: in the main window's status
// bar while that window is shown, else in a small window of its own. Esc or
// the Cancel button beside the percentage abandons the job. A job that only
// reads the text may hold edits alone (CInputHold::HoldEdits): the user
// works on meanwhile.
class CTaskProgress {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kShowAfter{500};
    // The widest text shown, in average characters.
    static constexpr int kMostTextChars = 40;

    explicit CTaskProgress(std::string strText, CInputHold::Kind kind = CInputHold::HoldAll);
    ~CTaskProgress();
    CTaskProgress(const CTaskProgress&) = delete;
    CTaskProgress& operator=(const CTaskProgress&) = delete;

    // nDone of nTotal is done; false once the job is to be abandoned (the
    // user cancelled it, or the program is quitting).
    bool Step(uint64_t nDone, uint64_t nTotal);
    bool IsCancelled() const { return m_bCancelled; }

    // For tests: how long a job runs unseen, and a call at every step.
    static void SetShowDelay(std::chrono::milliseconds delay) { s_showAfter = delay; }
    static void SetStepHook(std::function<void()> fnHook) { s_fnStepHook = std::move(fnHook); }

private:
    void Show(int nPercent);
    QWidget* CreateDisplay();

    const std::string m_strText;
    bool m_bCancelled = false;
    const Clock::time_point m_tStart = Clock::now();
    CInputHold m_hold;
    const CPumpSlice m_slice;
    std::unique_ptr<QWidget> m_pDisplay;
    QProgressBar* m_pBar = nullptr;

    static std::chrono::milliseconds s_showAfter;
    static std::function<void()> s_fnStepHook;
};
