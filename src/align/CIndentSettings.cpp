// The "Indent" settings, read again only when the settings store may have
// changed.

#include "align/CIndentSettings.h"

#include "framework/Profile.h"

#include <algorithm>
#include <climits>

void CIndentSettings::Refresh()
{
    if (m_bRead && m_nSerial == GetProfileSerial())
        return;
    m_nSerial = GetProfileSerial();
    m_nSymbol = GetProfileInt("Indent", "Symbol", 0);
    m_nSpaces = GetProfileInt("Indent", "Spaces", 4);
    m_bRead = true;
}

// Every indentation is a tail of one string of units, grown when a deeper
// one is asked for, so a line costs no string building.
const char* CIndentSettings::Indentation(int nDepth)
{
    Refresh();
    const char chUnit = m_nSymbol != 0 ? ' ' : '\t';
    if (!m_strUnits.empty() && m_strUnits[0] != chUnit)
        m_strUnits.clear();
    const long long nUnits = m_nSymbol != 0 ? static_cast<long long>(m_nSpaces) * nDepth : nDepth;
    const size_t nLength = static_cast<size_t>(std::clamp(nUnits, 0LL, static_cast<long long>(INT_MAX)));
    if (nLength > m_strUnits.size())
        m_strUnits.assign(nLength, chUnit);
    return m_strUnits.c_str() + (m_strUnits.size() - nLength);
}
