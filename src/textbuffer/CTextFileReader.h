#pragma once

#include "textbuffer/FileIdentity.h"
#include "textbuffer/LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// Called before each piece of a long read with the bytes read so far and
// the size the file had when opened; false abandons the read.
using ReadStep = std::function<bool(size_t nDone, size_t nTotal)>;

// A regular file opened for reading from its start, in pieces or whole.
// Every failure returns false with errno set: a directory gives EISDIR, any
// other file that is not regular EINVAL, so that a pipe or a device never
// blocks or fills memory; a read that step abandons fails with ECANCELED.
class CTextFileReader {
public:
    CTextFileReader() = default;
    ~CTextFileReader();
    CTextFileReader(const CTextFileReader&) = delete;
    CTextFileReader& operator=(const CTextFileReader&) = delete;

    bool Open(const char* pszPath);
    // The size the file had when opened, and its identity then.
    size_t Size() const { return m_nSize; }
    const FILEIDENTITY& Identity() const { return m_identity; }
    // Whether this user may not write the file.
    bool IsReadOnly() const;

    // Reads up to nMax bytes to p, fewer only at the end of the file.
    bool Read(char* p, size_t nMax, size_t& nRead);
    // Reads the rest of the file into bytes, after start, which was read
    // before; they grow when the file is longer than it was said to be (it
    // may be being written to).
    bool ReadRest(CLargeBytes& bytes, std::string_view start, const ReadStep& step);
    // Goes back to the start of the file.
    bool Rewind();

private:
    int m_fd = -1;
    const char* m_pszPath = nullptr;
    size_t m_nSize = 0;
    FILEIDENTITY m_identity;
};
