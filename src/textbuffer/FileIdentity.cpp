// A file's identity on disk, taken without reading it.

#include "textbuffer/FileIdentity.h"

#include <sys/stat.h>

FILEIDENTITY FileIdentityOf(const struct stat& st)
{
    FILEIDENTITY identity;
    identity.nDevice = static_cast<uint64_t>(st.st_dev);
    identity.nInode = static_cast<uint64_t>(st.st_ino);
    identity.nSize = static_cast<uint64_t>(st.st_size);
    // The seconds are widened to 64 bits before the multiplication, so 2 s and 5 ns give
    // 2000000005.
    identity.nModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return identity;
}

// On failure identity keeps its former contents.
bool ReadFileIdentity(const char* pszPath, FILEIDENTITY& identity)
{
    struct stat st;
    if (stat(pszPath, &st) != 0)
        return false;
    identity = FileIdentityOf(st);
    return true;
}

// Looks at the open file itself, so the answer still concerns that file after its path has been
// renamed or replaced.
bool ReadFileIdentity(int fd, FILEIDENTITY& identity)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    identity = FileIdentityOf(st);
    return true;
}
