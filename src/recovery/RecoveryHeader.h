#pragma once

#include "textbuffer/FileIdentity.h"
#include "textbuffer/TextBufferDefs.h"

#include <cstdint>
#include <string>

// The first record of a recovery file: who writes it and what text its
// edits start from. A journal of edits is replayed only over the very
// bytes it was made on: those of original, whose content hash is
// nOriginalHash. Only the size and the time of original are recorded.
struct RECOVERYHEADER {
    int32_t nPid = 0;
    std::string strPath; // the original file; empty for an untitled text
    FILEIDENTITY original;
    uint64_t nOriginalHash = 0;
    int nLineEnd = LINEEND_CRLF;
    bool bReadOnly = false;
};
