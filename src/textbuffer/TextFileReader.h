#pragma once

#include "textbuffer/FileIdentity.h"
#include "textbuffer/LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Called before each piece of a long read with the bytes read so far and
// the size the file had when opened; false abandons the read.
using ReadStep = std::function<bool(size_t nDone, size_t nTotal)>;

// Reads a regular file whole. On failure returns false with errno set (a
// directory gives EISDIR, any other non-regular file EINVAL, so that a pipe
// or a device never blocks or fills memory) and leaves bytes alone.
// bReadOnly tells whether this user may not write the file; identity is
// that of the file as it was opened. A read that step abandons fails with
// errno ECANCELED.
bool ReadTextFile(const char* pszPath, CLargeBytes& bytes, bool& bReadOnly, FILEIDENTITY& identity,
                  const ReadStep& step = {});
