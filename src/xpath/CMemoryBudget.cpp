// Whether libxml2's tree of a text fits in memory.

#include "xpath/CMemoryBudget.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

CMemoryBudget::CMemoryBudget() : m_nBytes(AvailableBytes() / 4) {}

// MemAvailable counts what the system can give without swapping; without
// it, the physical memory not in use.
size_t CMemoryBudget::AvailableBytes()
{
    if (FILE* pFile = std::fopen("/proc/meminfo", "r")) {
        char szLine[256];
        unsigned long long nKiB = 0;
        bool bFound = false;
        while (!bFound && std::fgets(szLine, sizeof(szLine), pFile))
            bFound = std::sscanf(szLine, "MemAvailable: %llu kB", &nKiB) == 1;
        std::fclose(pFile);
        if (bFound)
            return static_cast<size_t>(nKiB) * 1024;
    }
    const long nPages = sysconf(_SC_AVPHYS_PAGES);
    const long nPageSize = sysconf(_SC_PAGESIZE);
    return nPages > 0 && nPageSize > 0 ? static_cast<size_t>(nPages) * static_cast<size_t>(nPageSize) : 0;
}
