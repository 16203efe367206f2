// What the document knows of its file on disk, so that each change is told
// once.

#include "xml/CFileOnDisk.h"

#include <cerrno>

void CFileOnDisk::Forget()
{
    m_bKnown = false;
}

void CFileOnDisk::Remember(const FILEIDENTITY& identity)
{
    m_bKnown = true;
    m_remembered = {true, identity};
    m_told = m_remembered;
}

void CFileOnDisk::RememberAbsent()
{
    m_bKnown = true;
    m_remembered = STATE();
    m_told = m_remembered;
}

CFileOnDisk::Change CFileOnDisk::Look(const std::string& strPath) const
{
    STATE now;
    return m_bKnown && Read(strPath, now) ? Compare(now) : Unchanged;
}

CFileOnDisk::Change CFileOnDisk::LookForNews(const std::string& strPath)
{
    STATE now;
    if (!m_bKnown || !Read(strPath, now) || now == m_told)
        return Unchanged;
    m_told = now;
    return Compare(now);
}

CFileOnDisk::Change CFileOnDisk::Compare(const STATE& now) const
{
    if (now == m_remembered)
        return Unchanged;
    return now.bPresent ? Changed : Deleted;
}

// False when the file's state cannot be told (a folder that may not be
// searched, a disk gone away).
bool CFileOnDisk::Read(const std::string& strPath, STATE& state)
{
    state.bPresent = ReadFileIdentity(strPath.c_str(), state.identity);
    return state.bPresent || errno == ENOENT || errno == ENOTDIR;
}
