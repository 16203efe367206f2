#pragma once

#include <string>
#include <vector>

// The most recently used files, newest first, kept in the settings under
// one section as numbered values ("File1", "File2", ...).
class CRecentFileList {
public:
    CRecentFileList(const char* pszSection, const char* pszEntryFormat, int nSize);

    void Add(const std::string& strPath);
    void Remove(int nIndex);
    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    const std::string& operator[](int nIndex) const { return m_arrNames[nIndex]; }
    // "&1 /home/ann/catalog.xml"
    std::string GetMenuText(int nIndex) const;

    void ReadList();
    bool WriteList() const;

private:
    std::string EntryName(int nIndex) const;

    std::string m_strSection;
    std::string m_strEntryFormat;
    int m_nSize;
    std::vector<std::string> m_arrNames;
};
