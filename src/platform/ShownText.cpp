// The characters shown for a text's bytes, a byte that is not UTF-8 as its
// Windows-1252 character.

#include "platform/ShownText.h"

#include "base/CUtf8.h"

namespace {

bool IsAllUtf8(const char* p, const char* end)
{
    while (p < end) {
        // ASCII also has length 1, so only a high byte of length 1 is stray.
        if (static_cast<unsigned char>(*p) >= 0x80 && CUtf8::CharLength(p, end) == 1)
            return false;
        p += CUtf8::CharLength(p, end);
    }
    return true;
}

} // namespace

QString ShownText(const char* pText, qsizetype nLen)
{
    const char* end = pText + nLen;
    if (IsAllUtf8(pText, end))
        return QString::fromUtf8(pText, nLen);
    QString strOut;
    // No character takes more UTF-16 units than it has bytes, so nLen is enough.
    strOut.reserve(nLen);
    for (const char* p = pText; p < end;) {
        const int n = CUtf8::CharLength(p, end);
        const char32_t ch = CUtf8::Decode(p, n);
        strOut.append(QString::fromUcs4(&ch, 1));
        p += n;
    }
    return strOut;
}
