#include "textbuffer/TextConverter.h"

#include "textbuffer/CIconvConverter.h"
#include "textbuffer/CUnicodeConverter.h"

std::unique_ptr<ITextConverter> OpenTextConverter(const char* pszTo, const char* pszFrom)
{
    if (std::unique_ptr<ITextConverter> pUnicode = CUnicodeConverter::Open(pszTo, pszFrom))
        return pUnicode;
    auto pIconv = std::make_unique<CIconvConverter>(pszTo, pszFrom);
    if (!pIconv->IsOpen())
        return nullptr;
    return pIconv;
}
