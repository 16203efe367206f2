#include "textbuffer/TextLine.h"

#include <cstring>
#include <stdexcept>
#include <utility>

TEXTLINE::TEXTLINE(const char* pch, int nLen)
    : pchText(new char[CapacityFor(nLen)]), nTextLen(nLen), nAllocLen(CapacityFor(nLen)), bOwnsText(true)
{
    if (nLen > 0)
        std::memcpy(pchText, pch, nLen);
}

TEXTLINE TEXTLINE::InLoadedText(char* pch, int nLen)
{
    TEXTLINE line;
    line.pchText = pch;
    line.nTextLen = nLen;
    line.nAllocLen = CapacityFor(nLen);
    return line;
}

TEXTLINE::TEXTLINE(TEXTLINE&& other) noexcept
    : pchText(std::exchange(other.pchText, nullptr)), nTextLen(other.nTextLen), nAllocLen(other.nAllocLen),
      dwLineFlags(other.dwLineFlags), bOwnsText(std::exchange(other.bOwnsText, false))
{
}

TEXTLINE& TEXTLINE::operator=(TEXTLINE&& other) noexcept
{
    if (this != &other) {
        Release();
        pchText = std::exchange(other.pchText, nullptr);
        nTextLen = other.nTextLen;
        nAllocLen = other.nAllocLen;
        dwLineFlags = other.dwLineFlags;
        bOwnsText = std::exchange(other.bOwnsText, false);
    }
    return *this;
}

TEXTLINE::~TEXTLINE() { Release(); }

void TEXTLINE::Release() noexcept
{
    if (bOwnsText)
        delete[] pchText;
    pchText = nullptr;
    bOwnsText = false;
}

void TEXTLINE::Append(const char* pch, int nLen)
{
    if (nLen <= 0)
        return;
    if (nLen > kMaxLength - nTextLen)
        throw std::length_error("line too long");
    const int nNewLen = nTextLen + nLen;
    // Loaded text has no room behind the line: the next line follows it.
    if (nNewLen > nAllocLen || !bOwnsText)
        Grow(nNewLen);
    std::memcpy(pchText + nTextLen, pch, nLen);
    nTextLen = nNewLen;
}

void TEXTLINE::Grow(int nNewLen)
{
    const int nNewAlloc = nNewLen > nAllocLen ? CapacityFor(nNewLen) : nAllocLen;
    char* pNew = new char[nNewAlloc];
    if (nTextLen > 0)
        std::memcpy(pNew, pchText, nTextLen);
    Release();
    pchText = pNew;
    nAllocLen = nNewAlloc;
    bOwnsText = true;
}

void TEXTLINE::Erase(int nFrom, int nTo)
{
    std::memmove(pchText + nFrom, pchText + nTo, nTextLen - nTo);
    nTextLen -= nTo - nFrom;
}
