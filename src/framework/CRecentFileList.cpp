// The recent file list and its place in the settings.

#include "framework/CRecentFileList.h"

#include "framework/Profile.h"

#include <algorithm>
#include <cstdio>

CRecentFileList::CRecentFileList(const char* pszSection, const char* pszEntryFormat, int nSize)
    : m_strSection(pszSection), m_strEntryFormat(pszEntryFormat), m_nSize(nSize)
{
}

void CRecentFileList::Add(const std::string& strPath)
{
    // Paths are compared as exact strings. With a size of 4 and the list a, b, c, d, adding c
    // gives c, a, b, d, and adding e to the first list gives e, a, b, c.
    const auto it = std::find(m_arrNames.begin(), m_arrNames.end(), strPath);
    if (it != m_arrNames.end())
        m_arrNames.erase(it);
    m_arrNames.insert(m_arrNames.begin(), strPath);
    if (GetSize() > m_nSize)
        m_arrNames.resize(m_nSize);
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetSize())
        m_arrNames.erase(m_arrNames.begin() + nIndex);
}

// nIndex must be within the list. Index 0 with the path "/a&b" gives "&1 /a&&b", where only the
// digit is a mnemonic.
std::string CRecentFileList::GetMenuText(int nIndex) const
{
    std::string strText = "&" + std::to_string(nIndex + 1) + " ";
    // A '&' of the path is shown, not taken as a mnemonic.
    for (char ch : m_arrNames[nIndex]) {
        if (ch == '&')
            strText += '&';
        strText += ch;
    }
    return strText;
}

void CRecentFileList::ReadList()
{
    m_arrNames.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const std::string strPath = GetProfileString(m_strSection.c_str(), EntryName(i).c_str());
        // Empty values are skipped, which closes gaps: with only the first and third values set,
        // the list has indices 0 and 1.
        if (!strPath.empty())
            m_arrNames.push_back(strPath);
    }
}

bool CRecentFileList::WriteList() const
{
    bool bOk = true;
    for (int i = 0; i < m_nSize; ++i) {
        const std::string strEntry = EntryName(i);
        // Values past the end of the list are removed, or a shortened list would bring back old
        // paths at the next ReadList. "&& bOk" stands after the call so that one failure does not
        // stop the remaining values from being written.
        if (i < GetSize())
            bOk = WriteProfileString(m_strSection.c_str(), strEntry.c_str(), m_arrNames[i]) && bOk;
        else
            bOk = RemoveProfileEntry(m_strSection.c_str(), strEntry.c_str()) && bOk;
    }
    return bOk;
}

std::string CRecentFileList::EntryName(int nIndex) const
{
    char szName[64];
    // The format must take exactly one int. Numbering starts at 1, so index 0 gives "File1" with
    // the format "File%d"; a name over 63 characters is cut.
    std::snprintf(szName, sizeof szName, m_strEntryFormat.c_str(), nIndex + 1);
    return szName;
}
