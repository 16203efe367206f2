#pragma once

#include <cstddef>

#include <iconv.h>

// One conversion between two encodings by glibc's iconv, refusing (never
// replacing) what the target cannot hold. Between UTF-8 and an encoding in
// which ASCII characters are bytes or 16-bit units of their own (Latin-1
// and its kin, EUC, UTF-16), runs of ASCII go straight through: iconv
// takes only what lies between them.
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
    // How the other side of UTF-8 holds an ASCII character.
    enum class ASCIIFORM { NONE, BYTE, UNIT_LE, UNIT_BE };

    static ASCIIFORM AsciiFormOf(const char* pszEncoding);
    int ConvertOther(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut);
    size_t AsciiRun(const char* p, size_t n) const;
    size_t OtherRun(const char* p, size_t n) const;

    iconv_t m_cd;
    ASCIIFORM m_form = ASCIIFORM::NONE;
    bool m_bToUtf8 = false;
};
