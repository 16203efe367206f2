#pragma once

#include "textbuffer/LargeBlock.h"

#include <cstdint>

// Reads a regular file whole. On failure returns false with errno set (a
// directory gives EISDIR, any other non-regular file EINVAL, so that a pipe
// or a device never blocks or fills memory) and leaves bytes alone.
// bReadOnly tells whether this user may not write the file; nModifiedNs is
// its modification time in nanoseconds.
bool ReadTextFile(const char* pszPath, CLargeBytes& bytes, bool& bReadOnly, int64_t& nModifiedNs);
