#pragma once

#include "res/ResourceIds.h"

#include <exception>
#include <string>

class CCmdTarget;
class CDocument;

// Keeps an exception, running out of memory above all, from ending the
// program: Qt lets none pass through its event loop. What threw fails as a
// whole: the document's text goes back to where the command or event
// started (CDocument::AbandonCommand), and the user is told why.
class CCommandGuard {
public:
    // Runs command nID through target's routing; true when a handler ran,
    // also one that failed (it has been reported).
    static bool RunCommand(CCmdTarget& target, UINT nID);
    // The outermost entry of every event; reports a failure once the event
    // loop is back at its top, since it may have come from painting.
    template <class Func>
    static auto RunEvent(Func fnEvent) -> decltype(fnEvent());

    // "Not enough memory to complete this command.", or the exception's
    // own reason.
    static std::string ReasonOf(std::exception_ptr pException);

private:
    CCommandGuard(); // sets where the text stands
    void Abandon(std::exception_ptr pException, bool bReportNow) const;
    static void ReportLater(const std::string& strReason);

    CDocument* m_pDoc;
    long long m_nMark;
};

template <class Func>
auto CCommandGuard::RunEvent(Func fnEvent) -> decltype(fnEvent())
{
    const CCommandGuard guard;
    try {
        return fnEvent();
    } catch (...) {
        guard.Abandon(std::current_exception(), false);
    }
    return {};
}
