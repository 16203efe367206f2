/*
 * Backs the file with an anonymous memfd and hands out its /proc/self/fd path, which is good only
 * while the object lives.
 */
#include "support/CMemoryFile.h"

#include "support/FuzzCheck.h"

#include <sys/mman.h>
#include <unistd.h>

CMemoryFile::CMemoryFile() : m_fd(memfd_create("quillet-fuzz", MFD_CLOEXEC))
{
    FUZZ_CHECK(m_fd >= 0);
    m_strPath = "/proc/self/fd/" + std::to_string(m_fd);
}

CMemoryFile::~CMemoryFile()
{
    close(m_fd);
}

void CMemoryFile::Write(std::string_view strBytes)
{
    // Emptied first, so a shorter input keeps no tail of a longer one.
    FUZZ_CHECK(ftruncate(m_fd, 0) == 0);
    size_t nDone = 0;
    while (nDone < strBytes.size()) {
        const ssize_t n = pwrite(m_fd, strBytes.data() + nDone, strBytes.size() - nDone, static_cast<off_t>(nDone));
        FUZZ_CHECK(n > 0);
        nDone += static_cast<size_t>(n);
    }
}
