#include "textbuffer/TextFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Closes the file on every way out, keeping the errno of the failure.
class CFileHandle {
public:
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle()
    {
        if (m_fd >= 0) {
            const int nSaved = errno;
            close(m_fd);
            errno = nSaved;
        }
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool CheckRegular(int fd, size_t& nSize, FILEIDENTITY& identity)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    nSize = static_cast<size_t>(st.st_size);
    identity = FileIdentityOf(st);
    return true;
}

// Bytes read between two steps: a few hundredths of a second from a disk.
constexpr size_t kReadPiece = size_t(8) << 20;

// Reads to the end of the file, growing when it is longer than it was said
// to be (it may be being written to).
bool ReadAll(int fd, size_t nExpected, CLargeBytes& data, const ReadStep& step)
{
    data.resize(nExpected + 1);
    size_t nGot = 0;
    for (;;) {
        if (nGot == data.size())
            data.resize(data.size() * 2);
        if (step && !step(nGot, nExpected)) {
            errno = ECANCELED;
            return false;
        }
        const size_t nWant = step ? std::min(kReadPiece, data.size() - nGot) : data.size() - nGot;
        const ssize_t nRead = read(fd, data.data() + nGot, nWant);
        if (nRead == 0)
            break;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        nGot += static_cast<size_t>(nRead);
    }
    data.resize(nGot);
    return true;
}

} // namespace

bool ReadTextFile(const char* pszPath, CLargeBytes& bytes, bool& bReadOnly, FILEIDENTITY& identity,
                  const ReadStep& step)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const CFileHandle file(open(pszPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0)
        return false;
    size_t nSize = 0;
    FILEIDENTITY opened;
    if (!CheckRegular(file.Get(), nSize, opened))
        return false;
    posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    CLargeBytes data;
    if (!ReadAll(file.Get(), nSize, data, step))
        return false;
    bReadOnly = faccessat(AT_FDCWD, pszPath, W_OK, AT_EACCESS) != 0;
    bytes.swap(data);
    identity = opened;
    return true;
}
