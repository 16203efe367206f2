#pragma once

#include <cstdint>

// Colours as 0x00BBGGRR, as the platform's drawing calls take them.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
