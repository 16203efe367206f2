#pragma once

#include "xpath/CMemoryBudget.h"
#include "xpath/XPathOutcome.h"

#include <functional>
#include <string_view>

class CQuilletDoc;
class CXPathResults;

enum class XPathEngine { None, Tree, Stream };

// Runs a query on the document's text as it is now. A text changed since
// its last parse is parsed again first, as Parse Document does (the tree
// pane then matches the results, and a text that is not well-formed gets
// its report and no query). The whole language runs on libxml2's tree when
// the budget holds it; otherwise only a query that streams runs.
class CXPathRunner {
public:
    using Step = std::function<bool(size_t nDone, size_t nTotal)>;

    explicit CXPathRunner(CQuilletDoc& doc) : m_doc(doc) {}

    void SetBudget(const CMemoryBudget& budget) { m_budget = budget; }
    XPATHOUTCOME Run(std::string_view strQuery, CXPathResults& results, const Step& step);
    // The engine of the last run that got as far as choosing one.
    XPathEngine LastEngine() const { return m_lastEngine; }

private:
    bool IsEmptyText() const;
    size_t TextBytes() const;
    std::string TooBigMessage(size_t nTextBytes) const;

    CQuilletDoc& m_doc;
    CMemoryBudget m_budget;
    XPathEngine m_lastEngine = XPathEngine::None;
};
