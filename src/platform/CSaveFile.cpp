#include "platform/CSaveFile.h"

#include "platform/CPumpSlice.h"
#include "platform/CWinApp.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <system_error>
#include <vector>

namespace {

constexpr int MAX_LINKS = 40;

// The file a chain of symbolic links ends at; the path itself when it is no
// link (or does not exist yet).
std::string FollowLinks(std::string strPath)
{
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat st;
        if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return strPath;
        std::vector<char> target(PATH_MAX);
        const ssize_t nLen = readlink(strPath.c_str(), target.data(), target.size());
        if (nLen < 0)
            return strPath;
        std::string strTarget(target.data(), static_cast<size_t>(nLen));
        if (strTarget.empty() || strTarget[0] != '/')
            strTarget = strPath.substr(0, strPath.rfind('/') + 1) + strTarget;
        strPath = strTarget;
    }
    return strPath;
}

// New files get what the user's umask allows, as any program's do.
mode_t NewFileMode()
{
    const mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
}

// fsync on a worker thread, since writing back a big file takes seconds;
// inline when no thread can be had. 0, or the errno of the failure.
int SyncGivingTurns(int fd)
{
    const auto fnSync = [fd] { return fsync(fd) == 0 ? 0 : errno; };
    std::future<int> sync;
    try {
        sync = std::async(std::launch::async, fnSync);
    } catch (const std::system_error&) {
        return fnSync();
    }
    while (sync.wait_for(CPumpSlice::kSlice) != std::future_status::ready)
        PumpMessages();
    return sync.get();
}

} // namespace

CSaveFile::~CSaveFile()
{
    Discard();
}

bool CSaveFile::Open()
{
    m_strTarget = FollowLinks(m_strPath);
    struct stat st;
    mode_t nMode = NewFileMode();
    if (stat(m_strTarget.c_str(), &st) == 0)
        nMode = st.st_mode & 07777;
    else if (errno != ENOENT)
        return false;
    m_strTemp = m_strTarget + ".XXXXXX";
    m_fd = mkostemp(m_strTemp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_strTemp.clear();
        return false;
    }
    if (fchmod(m_fd, nMode) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool CSaveFile::Commit()
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    const int nError = SyncGivingTurns(m_fd);
    const bool bSynced = nError == 0;
    const bool bClosed = close(m_fd) == 0;
    m_fd = -1;
    if (!bSynced || !bClosed || rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
        const int nFailure = bSynced ? errno : nError;
        Discard();
        errno = nFailure;
        return false;
    }
    m_strTemp.clear();
    return true;
}

// Removes a new file that did not replace the old one, keeping the errno of
// the failure.
void CSaveFile::Discard()
{
    const int nError = errno;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_strTemp.empty())
        unlink(m_strTemp.c_str());
    m_strTemp.clear();
    errno = nError;
}
