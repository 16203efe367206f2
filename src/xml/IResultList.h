#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a pass over the document (validation, a query) lists what it found:
// rows of a 1-based line, a 1-based column and a text, under a title.
class IResultList {
public:
    virtual ~IResultList() = default;
    // Empties the list and names it; the list is not shown yet.
    virtual void StartResults(const std::string& strTitle) = 0;
    virtual void SetResultsTitle(const std::string& strTitle) = 0;
    virtual void AddResult(int nLine, int nColumn, std::string_view strText) = 0;
    virtual size_t ResultCount() const = 0;
    virtual void ShowResults() = 0;
    virtual void CloseResults() = 0;
};
