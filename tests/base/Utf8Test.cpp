#include "base/CUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How bytes form characters: complete sequences are one character, any
// other byte stands alone and is shown as its Windows-1252 character.
TEST(Utf8, BytesFormCharactersShownAsTheirCodePoints)
{
    struct Case { std::string bytes; int length; char32_t shown; int cells; };
    const Case cases[] = {
        {"a", 1, U'a', 1},
        {"\xC3\xA9", 2, 0xE9, 1},                 // e acute
        {"\xE2\x82\xAC", 3, 0x20AC, 1},           // euro sign
        {"\xE4\xB8\xAD", 3, 0x4E2D, 2},           // CJK ideograph: wide
        {"\xEF\xBC\xA1", 3, 0xFF21, 2},           // fullwidth A
        {"\xF0\x9F\x98\x80", 4, 0x1F600, 2},      // emoji: wide
        {"\xF0\x90\x8D\x88", 4, 0x10348, 1},
        {"\x80", 1, 0x20AC, 1},                   // invalid: Windows-1252 euro
        {"\x9F", 1, 0x178, 1},
        {"\x81", 1, 0xFFFD, 1},                   // undefined in Windows-1252
        {"\xE9", 1, 0xE9, 1},                     // a Latin-1 byte on its own
        {"\xC0\x80", 1, 0xC0, 1},                 // overlong NUL
        {"\xE0\x80\xAF", 1, 0xE0, 1},             // overlong slash
        {"\xED\xA0\x80", 1, 0xED, 1},             // surrogate
        {"\xF4\x90\x80\x80", 1, 0xF4, 1},         // beyond U+10FFFF
        {"\xE4\xB8", 1, 0xE4, 1},                 // cut short
        {"\xE4" "a" "\xAD", 1, 0xE4, 1},
        {std::string(1, '\0'), 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const char* p = c.bytes.data();
        const int n = CUtf8::CharLength(p, p + c.bytes.size());
        EXPECT_EQ(n, c.length);
        EXPECT_EQ(CUtf8::Decode(p, n), c.shown);
        EXPECT_EQ(CUtf8::CharCells(p, n), c.cells);
    }
}

} // namespace
