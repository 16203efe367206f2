#pragma once

#include "textbuffer/TextConverter.h"

#include <cstddef>

#include <iconv.h>

// One conversion between two encodings by glibc's iconv. Between UTF-8 and
// an encoding in which ASCII characters are bytes of their own (Latin-1 and
// its kin, EUC), runs of ASCII go straight through: iconv takes only what
// lies between them.
class CIconvConverter : public ITextConverter {
public:
    CIconvConverter(const char* pszTo, const char* pszFrom);
    ~CIconvConverter() override;
    CIconvConverter(const CIconvConverter&) = delete;
    CIconvConverter& operator=(const CIconvConverter&) = delete;

    // False when iconv knows one of the two encodings not.
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    int Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut) override;
    int Finish(char*& pOut, size_t& nOut) override;
    // Some encodings map two byte sequences to one character, or combine
    // characters: what they decode is checked by encoding it back.
    bool RoundTrips() const override { return false; }
    // Passes over ASCII where it goes straight through.
    size_t Convertible(const char* p, size_t n) override;

private:
    static bool KeepsAsciiBytes(const char* pszEncoding);
    int ConvertOther(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut);

    iconv_t m_cd;
    // ASCII characters are the same bytes on both sides.
    bool m_bAsciiThrough = false;
};
