#pragma once

#include <cstddef>

// The bytes of a document, handed to the reader piece by piece so that the
// whole text never has to be copied into one block.
class ISAXInputSource {
public:
    virtual ~ISAXInputSource() = default;
    // Copies up to nMax next bytes into pBuffer and returns how many; 0 at the end.
    virtual size_t Read(char* pBuffer, size_t nMax) = 0;
};
