// A reader's input from bytes in memory.

#include "xml/CMemoryInputSource.h"

#include <algorithm>
#include <cstring>

size_t CMemoryInputSource::Read(char* pBuffer, size_t nMax)
{
    const size_t nCount = std::min(nMax, m_strRest.size());
    std::memcpy(pBuffer, m_strRest.data(), nCount);
    m_strRest.remove_prefix(nCount);
    return nCount;
}
