#pragma once

#include <cstdint>

struct stat;

// What tells one state of a file on disk from another without reading it:
// the device and inode that hold it, its size and its modification time to
// the nanosecond. Another program writing the file, or putting another file
// in its place, changes it.
struct FILEIDENTITY {
    uint64_t nDevice = 0;
    uint64_t nInode = 0;
    uint64_t nSize = 0;
    int64_t nModifiedNs = 0;

    friend bool operator==(const FILEIDENTITY& a, const FILEIDENTITY& b)
    {
        return a.nDevice == b.nDevice && a.nInode == b.nInode && a.nSize == b.nSize &&
               a.nModifiedNs == b.nModifiedNs;
    }
    friend bool operator!=(const FILEIDENTITY& a, const FILEIDENTITY& b) { return !(a == b); }
};

FILEIDENTITY FileIdentityOf(const struct stat& st);
// The identity of the file at pszPath (a symbolic link is followed) or
// open as fd; false with errno set when it cannot be looked at.
bool ReadFileIdentity(const char* pszPath, FILEIDENTITY& identity);
bool ReadFileIdentity(int fd, FILEIDENTITY& identity);
