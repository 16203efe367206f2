#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Unaligned words and copies of a few bytes, inline: on the parse's and the
// alignment's hot paths a library call per name or line end costs more than
// the bytes it moves.
template <class T>
T LoadUnaligned(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
void StoreUnaligned(char* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

// Copies n bytes between buffers that do not overlap; up to 16 bytes as two
// words that may overlap each other.
inline void CopyShort(char* pTo, const char* pFrom, size_t n)
{
    if (n > 16) {
        std::memcpy(pTo, pFrom, n);
    } else if (n >= 8) {
        StoreUnaligned(pTo, LoadUnaligned<uint64_t>(pFrom));
        StoreUnaligned(pTo + n - 8, LoadUnaligned<uint64_t>(pFrom + n - 8));
    } else if (n >= 4) {
        StoreUnaligned(pTo, LoadUnaligned<uint32_t>(pFrom));
        StoreUnaligned(pTo + n - 4, LoadUnaligned<uint32_t>(pFrom + n - 4));
    } else if (n > 0) {
        pTo[0] = pFrom[0];
        pTo[n / 2] = pFrom[n / 2];
        pTo[n - 1] = pFrom[n - 1];
    }
}
