// Where a tag starts, for the callbacks libxml2 makes at its end.

#include "xml/TagStart.h"

#include "xml/ShortBytes.h"

#include <cstdint>
#include <cstring>

namespace {

const xmlChar* LastOpening(const xmlParserInputPtr pInput, std::string_view strOpening)
{
    const xmlChar* pEnd = pInput->cur;
    for (;;) {
        const auto* p = static_cast<const xmlChar*>(memrchr(pInput->base, '<', pEnd - pInput->base));
        if (!p || strOpening.size() <= 1 ||
            (static_cast<size_t>(pInput->cur - p) >= strOpening.size() &&
             std::memcmp(p, strOpening.data(), strOpening.size()) == 0))
            return p;
        pEnd = p;
    }
}

constexpr uint64_t ONES = 0x0101010101010101;
constexpr uint64_t HIGH_BITS = 0x8080808080808080;

// UTF-8: a character starts at every byte that does not continue one.
int Characters(const xmlChar* pBegin, const xmlChar* pEnd)
{
    int nCount = 0;
    for (const xmlChar* p = pBegin; p < pEnd; ++p)
        nCount += (*p & 0xC0) == 0x80 ? 0 : 1;
    return nCount;
}

// The characters of a piece of one line, eight bytes at a time (every tag
// is measured); -1 when the piece holds a line feed.
int CharactersInLine(const xmlChar* pBegin, const xmlChar* pEnd)
{
    const char* p = reinterpret_cast<const char*>(pBegin);
    const char* const pStop = reinterpret_cast<const char*>(pEnd);
    size_t nContinuing = 0;
    for (; pStop - p >= 8; p += 8) {
        const auto n = LoadUnaligned<uint64_t>(p);
        const uint64_t nFeeds = n ^ (ONES * '\n');
        if ((nFeeds - ONES) & ~nFeeds & HIGH_BITS)
            return -1;
        // 10xxxxxx: the high bit set and the next one clear.
        const uint64_t nMarks = n & ~(n << 1) & HIGH_BITS;
        nContinuing += (nMarks >> 7) * ONES >> 56;
    }
    for (; p < pStop; ++p) {
        if (*p == '\n')
            return -1;
        nContinuing += (*p & 0xC0) == 0x80 ? 1 : 0;
    }
    return static_cast<int>(pEnd - pBegin) - static_cast<int>(nContinuing);
}

} // namespace

TAGPOS TagStart(const xmlParserInputPtr pInput)
{
    return MarkupStart(pInput, "<");
}

TAGPOS MarkupStart(const xmlParserInputPtr pInput, std::string_view strOpening)
{
    const xmlChar* pCur = pInput->cur;
    const xmlChar* p = LastOpening(pInput, strOpening);
    if (!p)
        return {pInput->line, pInput->col}; // the start has left the parser's window
    const int nCharacters = CharactersInLine(p, pCur);
    // Columns count characters, as the parser's own do.
    if (nCharacters >= 0)
        return {pInput->line, pInput->col - nCharacters};
    int nLines = 0;
    for (const void* pLf = p; (pLf = std::memchr(pLf, '\n', pCur - static_cast<const xmlChar*>(pLf))) != nullptr;
         pLf = static_cast<const xmlChar*>(pLf) + 1)
        ++nLines;
    const auto* pLf = static_cast<const xmlChar*>(memrchr(pInput->base, '\n', p - pInput->base));
    const xmlChar* pLineStart = pLf ? pLf + 1 : pInput->base;
    return {pInput->line - nLines, 1 + Characters(pLineStart, p)};
}
