// A libxml2 XPath evaluation on a thread of its own, stopped through its
// operation limit.

#include "xpath/CBackgroundEvaluation.h"

#include "xpath/CXPathErrorCapture.h"

#include <chrono>
#include <future>
#include <limits>
#include <system_error>

namespace {

// How long this thread waits for the evaluation between two steps.
constexpr std::chrono::milliseconds STEP_WAIT{5};

} // namespace

xmlXPathObjectPtr CBackgroundEvaluation::Run(const Step& step, size_t nDone, size_t nTotal)
{
    // libxml2 counts operations only while a limit is set.
    m_pContext->opLimit = std::numeric_limits<unsigned long>::max();
    if (!step)
        return Evaluate();
    std::future<xmlXPathObjectPtr> result;
    try {
        result = std::async(std::launch::async, [this] { return Evaluate(); });
    } catch (const std::system_error&) {
        return Evaluate(); // no thread to be had: the window waits
    }
    bool bGoOn = true;
    do {
        if (bGoOn && !step(nDone, nTotal)) {
            bGoOn = false;
            // The one value the other thread reads while this one writes it.
            __atomic_store_n(&m_pContext->opLimit, 1UL, __ATOMIC_RELAXED);
        }
    } while (result.wait_for(STEP_WAIT) != std::future_status::ready);
    xmlXPathObjectPtr pResult = result.get();
    if (!bGoOn) {
        xmlXPathFreeObject(pResult);
        m_outcome = {XPathStatus::Cancelled, {}, -1};
        return nullptr;
    }
    return pResult;
}

// On whichever thread evaluates: libxml2 reports errors to the thread's
// own handler.
xmlXPathObjectPtr CBackgroundEvaluation::Evaluate()
{
    const CXPathErrorCapture capture;
    xmlXPathObjectPtr pResult = xmlXPathCompiledEval(m_pCompiled, m_pContext);
    if (pResult && !capture.HasError())
        return pResult;
    xmlXPathFreeObject(pResult);
    m_outcome = capture.Outcome();
    return nullptr;
}
