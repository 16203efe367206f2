#pragma once

#include <cstddef>

class QIODevice;

// The byte stream a document is stored to or loaded from.
class CArchive {
public:
    enum Mode { load, store };

    CArchive(QIODevice* pFile, Mode nMode) : m_pFile(pFile), m_nMode(nMode) {}

    bool IsStoring() const { return m_nMode == store; }

    // False, and Failed() from then on, when the bytes could not be written.
    // Gives the event loop a turn (PumpMessages) first: a document is
    // stored in many pieces.
    bool Write(const char* pch, std::size_t nLen);
    bool Failed() const { return m_bFailed; }

private:
    QIODevice* m_pFile;
    Mode m_nMode;
    bool m_bFailed = false;
};
