#include "textbuffer/CIconvConverter.h"

#include <cerrno>

CIconvConverter::CIconvConverter(const char* pszTo, const char* pszFrom) : m_cd(iconv_open(pszTo, pszFrom)) {}

CIconvConverter::~CIconvConverter()
{
    if (IsOpen())
        iconv_close(m_cd);
}

int CIconvConverter::Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut)
{
    char* pchIn = const_cast<char*>(pIn);
    const size_t nResult = iconv(m_cd, &pchIn, &nIn, &pOut, &nOut);
    pIn = pchIn;
    return nResult == static_cast<size_t>(-1) ? errno : 0;
}

int CIconvConverter::Finish(char*& pOut, size_t& nOut)
{
    return iconv(m_cd, nullptr, nullptr, &pOut, &nOut) == static_cast<size_t>(-1) ? errno : 0;
}
