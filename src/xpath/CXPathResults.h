#pragma once

#include "xpath/XPathRow.h"

#include <cstddef>
#include <string>
#include <vector>

// What a query gave: the matched nodes in document order, of which the
// first MaxRows are kept, or one number, string or boolean.
class CXPathResults {
public:
    static constexpr size_t DEFAULT_MAX_ROWS = 1000000;

    explicit CXPathResults(size_t nMaxRows = DEFAULT_MAX_ROWS) : m_nMaxRows(nMaxRows) {}

    void Clear();
    void Add(const XPATHROW& row);
    void SetScalar(std::string strScalar);

    size_t MatchCount() const { return m_nMatched; }
    size_t RowCount() const { return m_vecRows.size(); }
    const XPATHROW& Row(size_t nRow) const { return m_vecRows[nRow]; }
    bool IsTruncated() const { return m_nMatched > m_vecRows.size(); }
    size_t MaxRows() const { return m_nMaxRows; }
    bool HasScalar() const { return m_bScalar; }
    const std::string& Scalar() const { return m_strScalar; }

private:
    size_t m_nMaxRows;
    size_t m_nMatched = 0;
    std::vector<XPATHROW> m_vecRows;
    bool m_bScalar = false;
    std::string m_strScalar;
};
