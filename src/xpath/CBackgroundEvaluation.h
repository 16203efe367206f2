#pragma once

#include "xpath/XPathOutcome.h"

#include <libxml/xpath.h>

#include <cstddef>
#include <functional>

// libxml2 evaluates a query in one call that gives the event loop no turn
// and has no way to stop but the context's limit on operations. The call
// runs on a thread of its own while this thread keeps stepping; a step
// that says stop lowers the limit, which libxml2 looks at as it goes, so
// the evaluation ends within milliseconds.
class CBackgroundEvaluation {
public:
    using Step = std::function<bool(size_t nDone, size_t nTotal)>;

    // Nothing else uses pContext or its document until Run returns.
    CBackgroundEvaluation(xmlXPathCompExprPtr pCompiled, xmlXPathContextPtr pContext)
        : m_pCompiled(pCompiled), m_pContext(pContext)
    {
    }

    // The result, the caller's to free; null when the query failed or a
    // step stopped it, and Outcome() says which. Each step is given nDone
    // of nTotal as the progress to show.
    xmlXPathObjectPtr Run(const Step& step, size_t nDone, size_t nTotal);
    const XPATHOUTCOME& Outcome() const { return m_outcome; }

private:
    xmlXPathObjectPtr Evaluate();

    xmlXPathCompExprPtr m_pCompiled;
    xmlXPathContextPtr m_pContext;
    XPATHOUTCOME m_outcome;
};
