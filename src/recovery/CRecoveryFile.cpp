// Recovery files in the user's state folder: naming, locking, writing and
// finding the leftovers.

#include "recovery/CRecoveryFile.h"

#include "base/Folders.h"
#include "textbuffer/ContentHash.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kSuffix = ".qrecover";
constexpr const char* kTempSuffix = ".qrecover-new";
constexpr const char* kAsideSuffix = ".qrecover-aside";

bool EndsWith(const std::string& str, const char* pszEnd)
{
    const size_t nLen = std::strlen(pszEnd);
    return str.size() >= nLen && str.compare(str.size() - nLen, nLen, pszEnd) == 0;
}

bool WriteAll(int fd, const char* pch, size_t nLen)
{
    while (nLen > 0) {
        const ssize_t n = write(fd, pch, nLen);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        pch += n;
        nLen -= static_cast<size_t>(n);
    }
    return true;
}

// Adds bytes at the end of a file of nSize bytes, durable on return when
// bSync; on failure the file keeps its old end.
bool AppendBytes(int fd, uint64_t& nSize, std::string_view bytes, bool bSync)
{
    if (!WriteAll(fd, bytes.data(), bytes.size()) || (bSync && fdatasync(fd) != 0)) {
        const int nError = errno;
        if (ftruncate(fd, static_cast<off_t>(nSize)) == 0)
            lseek(fd, static_cast<off_t>(nSize), SEEK_SET);
        errno = nError;
        return false;
    }
    nSize += bytes.size();
    return true;
}

// A new entry in a folder survives a power cut only once the folder is synced.
void SyncFolder(const std::string& strFolder)
{
    const int fd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

int LockedOpen(const std::string& strPath, int nFlags)
{
    const int fd = open(strPath.c_str(), nFlags | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int nError = errno;
        close(fd);
        errno = nError;
        return -1;
    }
    return fd;
}

} // namespace

CRecoveryFile::~CRecoveryFile()
{
    AbandonRewrite();
    Close();
}

void CRecoveryFile::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

std::string CRecoveryFile::Directory()
{
    const char* pszState = std::getenv("XDG_STATE_HOME");
    std::string strBase;
    if (pszState && pszState[0] == '/') {
        strBase = pszState;
    } else {
        const char* pszHome = std::getenv("HOME");
        strBase = std::string(pszHome && pszHome[0] ? pszHome : "") + "/.local/state";
    }
    return strBase + "/OrrinQuillet/Quillet";
}

std::string CRecoveryFile::KeyOf(const std::string& strOriginal)
{
    if (strOriginal.empty())
        return "untitled";
    char szKey[17];
    std::snprintf(szKey, sizeof szKey, "%016llx",
                  static_cast<unsigned long long>(CContentHash::Of(strOriginal.data(), strOriginal.size())));
    return szKey;
}

bool CRecoveryFile::Create(const std::string& strKey, std::string_view bytes)
{
    Close();
    const std::string strFolder = Directory();
    if (!MakeFolders(strFolder))
        return false;
    const std::string strStem = strFolder + "/" + strKey + "-" + std::to_string(getpid());
    // A leftover of a process that had the same id keeps its name.
    for (int i = 0; m_fd < 0; ++i) {
        m_strPath = strStem + (i > 0 ? "-" + std::to_string(i) : std::string()) + kSuffix;
        m_fd = LockedOpen(m_strPath, O_RDWR | O_CREAT | O_EXCL);
        if (m_fd < 0 && (errno != EEXIST || i == 100))
            return false;
    }
    m_nSize = 0;
    SyncFolder(strFolder);
    if (Append(bytes))
        return true;
    const int nError = errno;
    Remove();
    errno = nError;
    return false;
}

bool CRecoveryFile::Append(std::string_view bytes)
{
    return bytes.empty() || AppendBytes(m_fd, m_nSize, bytes, true);
}

// The file's own name with another suffix.
std::string CRecoveryFile::NameWith(const char* pszSuffix) const
{
    return m_strPath.substr(0, m_strPath.size() - std::strlen(kSuffix)) + pszSuffix;
}

bool CRecoveryFile::StartRewrite()
{
    const std::string strTemp = NameWith(kTempSuffix);
    unlink(strTemp.c_str());
    m_fdNew = LockedOpen(strTemp, O_RDWR | O_CREAT | O_EXCL);
    m_nNewSize = 0;
    m_nRewriteError = 0;
    m_bRewriteDone = false;
    return m_fdNew >= 0;
}

bool CRecoveryFile::WriteRewrite(const char* pch, size_t nLen)
{
    m_nNewSize += nLen;
    return WriteAll(m_fdNew, pch, nLen);
}

bool CRecoveryFile::CommitRewrite()
{
    try {
        m_rewrite = std::thread([this] { SyncReplacement(); });
    } catch (const std::system_error& e) {
        AbandonRewrite();
        errno = e.code().value();
        return false;
    }
    return true;
}

bool CRecoveryFile::AppendToRewrite(std::string_view bytes)
{
    return AppendBytes(m_fdNew, m_nNewSize, bytes, false);
}

// On the worker thread: touches only the new file and how the rewrite
// ended, and renames the new file over the old one's name.
void CRecoveryFile::SyncReplacement()
{
    int nError = 0;
    if (fdatasync(m_fdNew) != 0 || rename(NameWith(kTempSuffix).c_str(), m_strPath.c_str()) != 0)
        nError = errno;
    else
        SyncFolder(Directory());
    m_nRewriteError = nError;
    m_bRewriteDone.store(true, std::memory_order_release);
}

bool CRecoveryFile::FinishRewrite()
{
    m_rewrite.join();
    if (m_nRewriteError != 0) {
        const int nError = m_nRewriteError;
        AbandonRewrite();
        errno = nError;
        return false;
    }
    Close();
    m_fd = m_fdNew;
    m_fdNew = -1;
    m_nSize = m_nNewSize;
    return true;
}

// A new file that did not take the old one's place is deleted; one that
// did is the file now, and goes with it.
void CRecoveryFile::AbandonRewrite()
{
    if (m_rewrite.joinable())
        m_rewrite.join();
    if (m_fdNew < 0)
        return;
    if (m_nRewriteError != 0 || !m_bRewriteDone)
        unlink(NameWith(kTempSuffix).c_str());
    close(m_fdNew);
    m_fdNew = -1;
}

void CRecoveryFile::Remove()
{
    AbandonRewrite();
    if (!m_strPath.empty())
        unlink(m_strPath.c_str());
    Close();
    m_strPath.clear();
    m_nSize = 0;
}

// Never replaces another file set aside under the same name.
bool CRecoveryFile::SetAside()
{
    if (IsSetAside())
        return true;
    const std::string strAside = NameWith(kAsideSuffix);
    if (renameat2(AT_FDCWD, m_strPath.c_str(), AT_FDCWD, strAside.c_str(), RENAME_NOREPLACE) != 0)
        return false;
    m_strPath = strAside;
    SyncFolder(Directory());
    return true;
}

bool CRecoveryFile::IsSetAside() const
{
    return EndsWith(m_strPath, kAsideSuffix);
}

bool CRecoveryFile::ReadAll(std::string& strBytes) const
{
    struct stat st;
    if (fstat(m_fd, &st) != 0)
        return false;
    strBytes.resize(static_cast<size_t>(st.st_size));
    size_t nGot = 0;
    while (nGot < strBytes.size()) {
        const ssize_t n = pread(m_fd, strBytes.data() + nGot, strBytes.size() - nGot, static_cast<off_t>(nGot));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nGot += static_cast<size_t>(n);
    }
    strBytes.resize(nGot);
    return true;
}

int64_t CRecoveryFile::ModifiedTime() const
{
    struct stat st;
    return fstat(m_fd, &st) == 0 ? int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
}

// The lock is taken without waiting: a file still held belongs to a
// running copy and is left alone.
bool CRecoveryFile::TakeLeftover(const std::string& strPath)
{
    m_fd = LockedOpen(strPath, O_RDWR);
    if (m_fd < 0)
        return false;
    m_strPath = strPath;
    struct stat st;
    m_nSize = fstat(m_fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return true;
}

// A rewrite's new file left whole by a writer that is gone holds a newer
// content than the old file: it is made durable and takes the old name.
bool CRecoveryFile::TakeNewFileName()
{
    const std::string strPlain = m_strPath.substr(0, m_strPath.size() - std::strlen(kTempSuffix)) + kSuffix;
    if (fdatasync(m_fd) != 0 || rename(m_strPath.c_str(), strPlain.c_str()) != 0)
        return false;
    m_strPath = strPlain;
    SyncFolder(Directory());
    return true;
}

std::vector<std::unique_ptr<CRecoveryFile>> CRecoveryFile::FindLeftovers(const std::string& strKey,
                                                                         const WholeTest& fnIsWhole)
{
    std::vector<std::unique_ptr<CRecoveryFile>> arrFound;
    const std::string strFolder = Directory();
    std::vector<std::string> arrNames;
    {
        const std::unique_ptr<DIR, int (*)(DIR*)> pDir(opendir(strFolder.c_str()), closedir);
        if (!pDir)
            return arrFound;
        const std::string strPrefix = strKey.empty() ? std::string() : strKey + "-";
        while (const dirent* pEntry = readdir(pDir.get())) {
            if (std::string_view(pEntry->d_name).substr(0, strPrefix.size()) == strPrefix)
                arrNames.emplace_back(pEntry->d_name);
        }
    }
    // New files first: one that takes its old file's place is then found
    // under that name.
    for (const std::string& strName : arrNames) {
        CRecoveryFile file;
        if (!EndsWith(strName, kTempSuffix) || !file.TakeLeftover(strFolder + "/" + strName))
            continue;
        std::string strBytes;
        if (!file.ReadAll(strBytes) || !fnIsWhole(strBytes) || !file.TakeNewFileName())
            file.Remove(); // cut short: the old file still holds everything
    }
    for (std::string& strName : arrNames) {
        if (EndsWith(strName, kTempSuffix))
            strName.replace(strName.size() - std::strlen(kTempSuffix), std::strlen(kTempSuffix), kSuffix);
    }
    std::sort(arrNames.begin(), arrNames.end());
    arrNames.erase(std::unique(arrNames.begin(), arrNames.end()), arrNames.end());
    for (const std::string& strName : arrNames) {
        auto pFile = std::make_unique<CRecoveryFile>();
        if ((EndsWith(strName, kSuffix) || EndsWith(strName, kAsideSuffix)) && pFile->TakeLeftover(strFolder + "/" + strName))
            arrFound.push_back(std::move(pFile));
    }
    std::stable_sort(arrFound.begin(), arrFound.end(),
                     [](const auto& a, const auto& b) { return a->ModifiedTime() > b->ModifiedTime(); });
    return arrFound;
}
