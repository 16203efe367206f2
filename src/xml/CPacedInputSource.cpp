#include "xml/CPacedInputSource.h"

size_t CPacedInputSource::Read(char* pBuffer, size_t nMax)
{
    m_step(m_nDone);
    const size_t nRead = m_source.Read(pBuffer, nMax);
    m_nDone += nRead;
    return nRead;
}
