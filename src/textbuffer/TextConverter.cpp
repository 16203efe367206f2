// Choosing the converter for a pair of encodings (our own for UTF-16 and
// UTF-32, iconv for the rest), and how much of a text converts.

#include "textbuffer/TextConverter.h"

#include "textbuffer/CIconvConverter.h"
#include "textbuffer/CUnicodeConverter.h"

#include <cerrno>

size_t ITextConverter::Convertible(const char* p, size_t n)
{
    char arrOut[4096];
    const char* pIn = p;
    size_t nIn = n;
    for (;;) {
        char* pOut = arrOut;
        size_t nOut = sizeof arrOut;
        if (Convert(pIn, nIn, pOut, nOut) != E2BIG)
            return static_cast<size_t>(pIn - p);
    }
}

std::unique_ptr<ITextConverter> OpenTextConverter(const char* pszTo, const char* pszFrom)
{
    if (std::unique_ptr<ITextConverter> pUnicode = CUnicodeConverter::Open(pszTo, pszFrom))
        return pUnicode;
    auto pIconv = std::make_unique<CIconvConverter>(pszTo, pszFrom);
    if (!pIconv->IsOpen())
        return nullptr;
    return pIconv;
}
