#pragma once

#include "xml/ISAXInputSource.h"

#include <string_view>

// Hands bytes that are already in memory to a reader.
class CMemoryInputSource : public ISAXInputSource {
public:
    explicit CMemoryInputSource(std::string_view strText) : m_strRest(strText) {}
    size_t Read(char* pBuffer, size_t nMax) override;

private:
    std::string_view m_strRest;
};
