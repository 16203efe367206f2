#pragma once

#include "textbuffer/TextConverter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Converts between UTF-8 and UTF-16 or UTF-32 in either byte order. Both
// sides stand for the same code points one for one, so text decoded from
// one side encodes back into the very same bytes: an unpaired surrogate, a
// code point beyond U+10FFFF and bytes that are not UTF-8 are refused, as
// iconv refuses them, instead of being passed on. Runs of ASCII are
// converted eight characters at a time.
class CUnicodeConverter : public ITextConverter {
public:
    // Null unless one of the two is UTF-8 and the other UTF-16LE, UTF-16BE,
    // UTF-32LE or UTF-32BE.
    static std::unique_ptr<CUnicodeConverter> Open(const char* pszTo, const char* pszFrom);

    CUnicodeConverter(size_t nUnit, bool bBigEndian, bool bToUtf8);

    int Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut) override;
    int Finish(char*&, size_t&) override { return 0; }
    bool RoundTrips() const override { return true; }
    // From UTF-8, whatever is UTF-8 converts.
    size_t Convertible(const char* p, size_t n) override;

private:
    int Decode(const unsigned char*& p, const unsigned char* pEnd, char*& q, const char* qEnd) const;
    int Encode(const unsigned char*& p, const unsigned char* pEnd, char*& q, const char* qEnd) const;
    uint32_t UnitAt(const unsigned char* p) const;
    void PutUnit(char* q, uint32_t nUnit) const;

    size_t m_nUnit; // bytes of a code unit: 2 or 4
    bool m_bBigEndian;
    bool m_bToUtf8;
};
