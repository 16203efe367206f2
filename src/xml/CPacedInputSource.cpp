// A reader's input in pieces, with a call before each.

#include "xml/CPacedInputSource.h"

size_t CPacedInputSource::Read(char* pBuffer, size_t nMax)
{
    if (m_bStopped || !m_step(m_nDone)) {
        m_bStopped = true;
        return 0;
    }
    const size_t nRead = m_source.Read(pBuffer, nMax);
    m_nDone += nRead;
    return nRead;
}
