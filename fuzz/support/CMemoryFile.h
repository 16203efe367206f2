#pragma once

#include <string_view>
#include <string>

// A file in memory with a path, so that inputs go through the real loading
// code without touching the disk.
class CMemoryFile {
public:
    CMemoryFile();
    ~CMemoryFile();
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // Replaces the file's bytes.
    void Write(std::string_view strBytes);
    const char* Path() const { return m_strPath.c_str(); }

private:
    int m_fd;
    std::string m_strPath;
};
