#pragma once

#include "textbuffer/TextBufferDefs.h"

#include <cstdint>
#include <string>

// What identifies the bytes of a file as they were read or written: a
// journal of edits is replayed only over the very bytes it was made on.
struct FILEIDENTITY {
    uint64_t nSize = 0;
    int64_t nModifiedNs = 0;
    uint64_t nHash = 0;

    friend bool operator==(const FILEIDENTITY& a, const FILEIDENTITY& b)
    {
        return a.nSize == b.nSize && a.nModifiedNs == b.nModifiedNs && a.nHash == b.nHash;
    }
    friend bool operator!=(const FILEIDENTITY& a, const FILEIDENTITY& b) { return !(a == b); }
};

// The first record of a recovery file: who writes it and what text its
// edits start from.
struct RECOVERYHEADER {
    int32_t nPid = 0;
    std::string strPath; // the original file; empty for an untitled text
    FILEIDENTITY original;
    int nLineEnd = LINEEND_CRLF;
    bool bReadOnly = false;
};
