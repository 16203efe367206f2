#include "xml/TagStart.h"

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

// UTF-8: a character starts at every byte that does not continue one.
int Characters(const xmlChar* pBegin, const xmlChar* pEnd)
{
    int nCount = 0;
    for (const xmlChar* p = pBegin; p < pEnd; ++p)
        nCount += (*p & 0xC0) == 0x80 ? 0 : 1;
    return nCount;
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
    int nLines = 0;
    for (const void* pLf = p; (pLf = std::memchr(pLf, '\n', pCur - static_cast<const xmlChar*>(pLf))) != nullptr;
         pLf = static_cast<const xmlChar*>(pLf) + 1)
        ++nLines;
    // Columns count characters, as the parser's own do.
    if (nLines == 0)
        return {pInput->line, pInput->col - Characters(p, pCur)};
    const auto* pLf = static_cast<const xmlChar*>(memrchr(pInput->base, '\n', p - pInput->base));
    const xmlChar* pLineStart = pLf ? pLf + 1 : pInput->base;
    return {pInput->line - nLines, 1 + Characters(pLineStart, p)};
}
