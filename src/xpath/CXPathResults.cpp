// What a query gave: the matched nodes, or a single value.

#include "xpath/CXPathResults.h"

#include <utility>

void CXPathResults::Clear()
{
    m_nMatched = 0;
    std::vector<XPATHROW>().swap(m_vecRows);
    m_bScalar = false;
    m_strScalar.clear();
}

void CXPathResults::Add(const XPATHROW& row)
{
    ++m_nMatched;
    if (m_vecRows.size() < m_nMaxRows)
        m_vecRows.push_back(row);
}

void CXPathResults::SetScalar(std::string strScalar)
{
    m_bScalar = true;
    m_strScalar = std::move(strScalar);
}
