// The stream a document is stored to and loaded from.

#include "framework/CArchive.h"

#include "framework/CWinApp.h"

#include <QIODevice>

bool CArchive::Write(const char* pch, std::size_t nLen)
{
    PumpMessages();
    while (!m_bFailed && nLen > 0) {
        const qint64 nWritten = m_pFile->write(pch, static_cast<qint64>(nLen));
        if (nWritten <= 0)
            m_bFailed = true;
        else {
            pch += nWritten;
            nLen -= static_cast<std::size_t>(nWritten);
        }
    }
    return !m_bFailed;
}
