#pragma once

#include <cstddef>
#include <memory>

// One conversion of text between two encodings, refusing (never replacing)
// what the target cannot hold.
class ITextConverter {
public:
    virtual ~ITextConverter() = default;

    // Converts from pIn as far as it goes, moving both runs on: 0 when all
    // of the input was taken, else E2BIG (the output is full), EILSEQ (pIn
    // is at a character that is invalid or cannot be held) or EINVAL (the
    // input ends inside a character).
    virtual int Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut) = 0;
    // Puts a stateful encoding back into its first state at the end.
    virtual int Finish(char*& pOut, size_t& nOut) = 0;
    // True when converting the output back gives the input again whenever
    // the input was taken, so that nothing needs checking.
    virtual bool RoundTrips() const = 0;
    // How many bytes at the start of [p, p + n) convert: all, or those
    // before the first character that does not (or that n cuts off). The
    // output is not kept; the state moves on as Convert's would.
    virtual size_t Convertible(const char* p, size_t n);
};

// The converter from pszFrom to pszTo, one of which is UTF-8: written here
// for UTF-16 and UTF-32, glibc's iconv for the rest; null when neither
// knows the encoding.
std::unique_ptr<ITextConverter> OpenTextConverter(const char* pszTo, const char* pszFrom);
