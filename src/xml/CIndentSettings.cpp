/*
 * Builds the indentation for a depth and keeps it, rebuilding only when the depth differs or the
 * settings were read again.
 */
#include "xml/CIndentSettings.h"

#include "platform/Profile.h"

#include <algorithm>
#include <climits>

bool CIndentSettings::Refresh()
{
    if (m_bRead && m_nSerial == GetProfileSerial())
        return false;
    // Taken before the values, so a serial that moves during these reads makes the next call read
    // again.
    m_nSerial = GetProfileSerial();
    m_nSymbol = GetProfileInt("Indent", "Symbol", 0);
    m_nSpaces = GetProfileInt("Indent", "Spaces", 4);
    m_bRead = true;
    return true;
}

// Neighbouring lines mostly share their depth.
const std::string& CIndentSettings::Indentation(int nDepth)
{
    if (!Refresh() && nDepth == m_nDepth)
        return m_strIndent;
    m_nDepth = nDepth;
    const char chUnit = m_nSymbol != 0 ? ' ' : '\t';
    // Multiplied in 64 bits so the product cannot overflow; -2 spaces at depth 3 gives -6, clamped
    // to an empty string.
    const long long nUnits = m_nSymbol != 0 ? static_cast<long long>(m_nSpaces) * nDepth : nDepth;
    m_strIndent.assign(static_cast<size_t>(std::clamp(nUnits, 0LL, static_cast<long long>(INT_MAX))), chUnit);
    return m_strIndent;
}
