// Reading a whole file in pieces, with a call between them that may abandon the
// read.

#include "textbuffer/CTextFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Bytes read between two steps: a few hundredths of a second from a disk.
constexpr size_t kReadPiece = size_t(8) << 20;

} // namespace

CTextFileReader::~CTextFileReader()
{
    // Closing may change errno, so the value a failed Open or read left there is put back for a
    // caller that looks at it after this object is gone.
    if (m_fd >= 0) {
        const int nSaved = errno;
        close(m_fd);
        errno = nSaved;
    }
}

bool CTextFileReader::Open(const char* pszPath)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    m_fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    // Only the pointer is kept, so the caller's string must stay alive as long as IsReadOnly may
    // be called.
    m_pszPath = pszPath;
    struct stat st;
    if (fstat(m_fd, &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    m_nSize = static_cast<size_t>(st.st_size);
    m_identity = FileIdentityOf(st);
    posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

// Asks by path and with the effective user's rights; an error of any kind, such as a path that has
// vanished, also counts as read-only.
bool CTextFileReader::IsReadOnly() const { return faccessat(AT_FDCWD, m_pszPath, W_OK, AT_EACCESS) != 0; }

bool CTextFileReader::Read(char* p, size_t nMax, size_t& nRead)
{
    nRead = 0;
    while (nRead < nMax) {
        const ssize_t nGot = read(m_fd, p + nRead, nMax - nRead);
        if (nGot == 0)
            break;
        if (nGot < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        nRead += static_cast<size_t>(nGot);
    }
    return true;
}

bool CTextFileReader::ReadRest(CLargeBytes& bytes, std::string_view start, const ReadStep& step)
{
    // One byte more than expected lets the end show without growing: for a file of 100 bytes, 101
    // are wanted, 100 arrive, and the short read ends the loop. It also keeps the size above zero,
    // so doubling works.
    bytes.resize(std::max(m_nSize, start.size()) + 1);
    std::copy(start.begin(), start.end(), bytes.begin());
    size_t nGot = start.size();
    for (;;) {
        if (nGot == bytes.size())
            bytes.resize(bytes.size() * 2);
        if (step && !step(nGot, m_nSize)) {
            errno = ECANCELED;
            return false;
        }
        const size_t nWant = step ? std::min(kReadPiece, bytes.size() - nGot) : bytes.size() - nGot;
        size_t nRead = 0;
        if (!Read(bytes.data() + nGot, nWant, nRead))
            return false;
        nGot += nRead;
        // Read comes up short only at the end of the file, so a full piece always means another
        // round.
        if (nRead < nWant)
            break;
    }
    bytes.resize(nGot);
    return true;
}

bool CTextFileReader::Rewind() { return lseek(m_fd, 0, SEEK_SET) == 0; }
