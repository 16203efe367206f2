// The records of a save's named temporary files, and their removal once their
// saver is gone.

#include "base/CPendingSave.h"

#include "base/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

constexpr char kSuffix[] = ".save";
constexpr char kFilling[] = ".filling-";
// Every temporary file of a save carries it, so that a damaged record can
// never name another file for removal.
constexpr char kTempMark[] = ".quillet-";

std::string& FolderSetting()
{
    static std::string s_strFolder;
    return s_strFolder;
}

bool WriteAll(int fd, const std::string& str)
{
    size_t nDone = 0;
    while (nDone < str.size()) {
        const ssize_t n = write(fd, str.data() + nDone, str.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd)
{
    std::string str;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return str;
        str.append(buf, static_cast<size_t>(n));
    }
}

bool EndsWith(const std::string& str, const std::string& strEnd)
{
    return str.size() >= strEnd.size() && str.compare(str.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

// A record still being filled is unlocked for a moment after it is made:
// its saver is asked whether it still runs.
bool FillerIsRunning(const std::string& strName)
{
    const long nPid = std::strtol(strName.c_str() + sizeof kFilling - 1, nullptr, 10);
    return nPid > 0 && (kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM);
}

void RemoveTemporary(const std::string& strTemp)
{
    const size_t nSlash = strTemp.rfind('/');
    struct stat st;
    if (nSlash == std::string::npos || strTemp.find(kTempMark, nSlash) == std::string::npos)
        return;
    if (lstat(strTemp.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        unlink(strTemp.c_str());
}

// Takes over the record strName of a saver that is gone, removing its
// temporary file; a record that someone still holds is left alone.
void RemoveIfAbandoned(const std::string& strFolder, const std::string& strName)
{
    const bool bFilling = strName.rfind(kFilling, 0) == 0;
    if (!bFilling && !EndsWith(strName, kSuffix))
        return;
    if (bFilling && FillerIsRunning(strName))
        return;
    const std::string strRecord = strFolder + "/" + strName;
    const int fd = open(strRecord.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st;
    // Its saver may have removed it since the folder was listed.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
        if (!bFilling)
            RemoveTemporary(ReadAll(fd));
        unlink(strRecord.c_str());
    }
    close(fd);
}

} // namespace

void CPendingSave::SetFolder(std::string strFolder)
{
    FolderSetting() = std::move(strFolder);
}

const std::string& CPendingSave::Folder()
{
    return FolderSetting();
}

void CPendingSave::RemoveAbandoned()
{
    const std::string& strFolder = Folder();
    if (strFolder.empty())
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(strFolder.c_str()), closedir);
    if (!dir)
        return;
    while (const dirent* pEntry = readdir(dir.get()))
        RemoveIfAbandoned(strFolder, pEntry->d_name);
}

bool CPendingSave::Record(const std::string& strTemp)
{
    Forget();
    const std::string& strFolder = Folder();
    if (strFolder.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!MakeFolders(strFolder))
        return false;
    static unsigned s_nRecords = 0;
    const std::string strStem = std::to_string(getpid()) + "-" + std::to_string(++s_nRecords);
    const std::string strFilling = strFolder + "/" + kFilling + strStem;
    const std::string strRecord = strFolder + "/" + strStem + kSuffix;
    const int fd = open(strFilling.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, strTemp) ||
        rename(strFilling.c_str(), strRecord.c_str()) != 0) {
        const int nError = errno;
        unlink(strFilling.c_str());
        close(fd);
        errno = nError;
        return false;
    }
    m_fd = fd;
    m_strRecord = strRecord;
    return true;
}

// The record goes before its lock, so that nobody takes over a record whose
// temporary file is already gone.
void CPendingSave::Forget()
{
    if (m_fd < 0)
        return;
    const int nError = errno;
    unlink(m_strRecord.c_str());
    close(m_fd);
    m_fd = -1;
    m_strRecord.clear();
    errno = nError;
}
