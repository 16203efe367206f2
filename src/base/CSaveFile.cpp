// Saving a file so that a failure or a kill half-way never leaves it broken.

#include "base/CSaveFile.h"

#include "base/CPumpSlice.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <future>
#include <random>
#include <system_error>
#include <vector>

namespace {

constexpr int MAX_LINKS = 40;
constexpr int MAX_NAME_TRIES = 100;

CSaveFile::StepHook s_pfnStepHook = nullptr;
bool s_bUnnamedAllowed = true;

void Reached(CSaveFile::Step nStep)
{
    if (s_pfnStepHook)
        s_pfnStepHook(nStep);
}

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

std::string FolderOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

// A name beside strTarget that no other file is likely to have.
std::string TemporaryName(const std::string& strTarget)
{
    static std::mt19937_64 s_random{std::random_device{}()};
    static const char s_szLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string strName = strTarget + ".quillet-";
    for (int i = 0; i < 6; ++i)
        strName += s_szLetters[s_random() % (sizeof s_szLetters - 1)];
    return strName;
}

// New files get what the user's umask allows, as any program's do.
mode_t NewFileMode()
{
    const mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
}

// fsync on a worker thread, since writing back a big file takes seconds;
// inline when no thread can be had. fnGiveTurns runs every slice of the
// wait. 0, or the errno of the failure.
int SyncGivingTurns(int fd, const std::function<void()>& fnGiveTurns)
{
    const auto fnSync = [fd] { return fsync(fd) == 0 ? 0 : errno; };
    std::future<int> sync;
    try {
        sync = std::async(std::launch::async, fnSync);
    } catch (const std::system_error&) {
        return fnSync();
    }
    while (sync.wait_for(CPumpSlice::kSlice) != std::future_status::ready) {
        if (fnGiveTurns)
            fnGiveTurns();
    }
    return sync.get();
}

// The new name must survive a power cut too. Not every file system can
// sync a folder; the file itself is durable either way.
// The file system cannot make a file without a name (old kernels say
// EISDIR), as opposed to a folder that refuses any new file.
bool UnnamedUnsupported(int nError)
{
    return nError == EOPNOTSUPP || nError == EISDIR || nError == EINVAL;
}

void SyncFolder(const std::string& strFolder)
{
    const int fd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

void CSaveFile::SetStepHook(StepHook pfnHook)
{
    s_pfnStepHook = pfnHook;
}

void CSaveFile::AllowUnnamedFiles(bool bAllow)
{
    s_bUnnamedAllowed = bAllow;
}

CSaveFile::~CSaveFile()
{
    Discard();
}

bool CSaveFile::Open(const std::function<bool()>& fnBeforeInPlace)
{
    m_strTarget = FollowLinks(m_strPath);
    m_strFolder = FolderOf(m_strTarget);
    struct stat st;
    mode_t nMode = NewFileMode();
    m_bTargetExists = stat(m_strTarget.c_str(), &st) == 0;
    if (m_bTargetExists) {
        nMode = st.st_mode & 07777;
        m_bTargetRegular = S_ISREG(st.st_mode);
    } else if (errno != ENOENT) {
        return false;
    }
    if (!OpenUnnamed(nMode) && (!UnnamedUnsupported(errno) || !OpenNamed()))
        return errno == EACCES && OpenInPlace(fnBeforeInPlace);
    if (fchmod(m_fd, nMode) != 0) {
        Discard();
        return false;
    }
    Reached(STEP_OPENED);
    return true;
}

bool CSaveFile::OpenUnnamed(unsigned nMode)
{
    if (!s_bUnnamedAllowed) {
        errno = EOPNOTSUPP;
        return false;
    }
    m_fd = open(m_strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, nMode);
    m_bUnnamed = m_fd >= 0;
    return m_bUnnamed;
}

bool CSaveFile::OpenNamed()
{
    for (int i = 0; i < MAX_NAME_TRIES; ++i) {
        m_strTemp = TemporaryName(m_strTarget);
        // Recorded before it exists, so that no moment leaves it unrecorded.
        m_pending.Record(m_strTemp);
        m_fd = open(m_strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    m_strTemp.clear();
    m_pending.Forget();
    return false;
}

// The folder refused a new file: the target itself, when this user may
// write it.
bool CSaveFile::OpenInPlace(const std::function<bool()>& fnBeforeInPlace)
{
    if (!m_bTargetRegular || faccessat(AT_FDCWD, m_strTarget.c_str(), W_OK, AT_EACCESS) != 0) {
        errno = EACCES;
        return false;
    }
    if (fnBeforeInPlace && !fnBeforeInPlace())
        return false;
    m_fd = open(m_strTarget.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_bInPlace = true;
    Reached(STEP_OPENED);
    return true;
}

bool CSaveFile::Commit(const std::function<void()>& fnGiveTurns)
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    if (m_bInPlace)
        return CommitInPlace(fnGiveTurns);
    const int nError = SyncGivingTurns(m_fd, fnGiveTurns);
    if (nError != 0) {
        Discard();
        errno = nError;
        return false;
    }
    Reached(STEP_SYNCED);
    if (!(m_bUnnamed ? PlaceUnnamed() : PlaceNamed())) {
        Discard();
        return false;
    }
    SyncFolder(m_strFolder);
    m_pending.Forget();
    const bool bClosed = close(m_fd) == 0;
    m_fd = -1;
    return bClosed;
}

// The old text may have been longer than the new.
bool CSaveFile::CommitInPlace(const std::function<void()>& fnGiveTurns)
{
    const off_t nEnd = lseek(m_fd, 0, SEEK_CUR);
    int nError = nEnd < 0 || ftruncate(m_fd, nEnd) != 0 ? errno : SyncGivingTurns(m_fd, fnGiveTurns);
    if (close(m_fd) != 0 && nError == 0)
        nError = errno;
    m_fd = -1;
    errno = nError;
    return nError == 0;
}

// Gives the file the name strName; false (EEXIST) when a file has it.
bool CSaveFile::LinkUnnamed(const std::string& strName) const
{
    char szProc[64];
    std::snprintf(szProc, sizeof szProc, "/proc/self/fd/%d", m_fd);
    if (linkat(AT_FDCWD, szProc, AT_FDCWD, strName.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc only a privileged process may link a descriptor.
    return errno == ENOENT && linkat(m_fd, "", AT_FDCWD, strName.c_str(), AT_EMPTY_PATH) == 0;
}

// A new target takes the file's name at once. An existing one can only be
// replaced by a rename, so the file is named beside it first, for as short
// a time as two calls take.
bool CSaveFile::PlaceUnnamed()
{
    if (!m_bTargetExists) {
        if (LinkUnnamed(m_strTarget))
            return true;
        if (errno != EEXIST)
            return false;
    }
    for (int i = 0; i < MAX_NAME_TRIES; ++i) {
        m_strTemp = TemporaryName(m_strTarget);
        m_pending.Record(m_strTemp);
        if (LinkUnnamed(m_strTemp))
            break;
        m_strTemp.clear();
        if (errno != EEXIST)
            return false;
    }
    if (m_strTemp.empty())
        return false;
    Reached(STEP_NAMED);
    return PlaceNamed();
}

bool CSaveFile::PlaceNamed()
{
    if (rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        return false;
    m_strTemp.clear();
    Reached(STEP_REPLACED);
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
    m_pending.Forget();
    errno = nError;
}
