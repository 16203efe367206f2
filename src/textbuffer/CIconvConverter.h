#pragma once

#include <cstddef>

#include <iconv.h>

// One conversion between two encodings by glibc's iconv, refusing (never
// replacing) what the target cannot hold.
class CIconvConverter {
public:
    CIconvConverter(const char* pszTo, const char* pszFrom);
    ~CIconvConverter();
    CIconvConverter(const CIconvConverter&) = delete;
    CIconvConverter& operator=(const CIconvConverter&) = delete;

    // False when iconv knows one of the two encodings not.
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts from pIn as far as it goes, moving both runs on: 0 when all
    // of the input was taken, else E2BIG (the output is full), EILSEQ (pIn
    // is at a character that is invalid or cannot be held) or EINVAL (the
    // input ends inside a character).
    int Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut);
    // Puts a stateful encoding back into its first state at the end.
    int Finish(char*& pOut, size_t& nOut);

private:
    iconv_t m_cd;
};
