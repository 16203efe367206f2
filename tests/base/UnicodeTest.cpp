/*
 * Checks letter classification and simple case folding on hand-picked code points, and then the
 * way back from a folded character to the forms that fold to it. Bytes that are not UTF-8 are
 * covered too, as values offset by BYTE_BASE.
 */
#include "base/CUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UnicodeTest, LettersAndNumbersOfEveryScriptAndTheirSimpleFolding)
{
    struct Case {
        const char* what;
        char32_t ch;
        bool word;
        char32_t folded;
    };
    const Case cases[] = {
        {"ASCII capital", U'Q', true, U'q'},
        {"underscore is no letter (the word rule adds it)", U'_', false, U'_'},
        {"u with diaeresis", 0xDC, true, 0xFC},
        {"sharp s folds to itself, not to ss", 0xDF, true, 0xDF},
        {"capital sharp s", 0x1E9E, true, 0xDF},
        {"final sigma", 0x3C2, true, 0x3C3},
        {"Kelvin sign", 0x212A, true, U'k'},
        {"long s", 0x17F, true, U's'},
        {"dotted capital I has no simple folding", 0x130, true, 0x130},
        {"Cherokee small letter folds to its capital", 0xAB70, true, 0x13A0},
        {"a CJK ideograph", 0x4E2D, true, 0x4E2D},
        {"an Arabic-Indic digit", 0x663, true, 0x663},
        {"a Roman numeral", 0x2160, true, 0x2170},
        {"a feminine ordinal", 0xAA, true, 0xAA},
        {"euro sign", 0x20AC, false, 0x20AC},
        {"an emoji", 0x1F600, false, 0x1F600},
        {"a byte that is not UTF-8", CUnicode::BYTE_BASE + 0xC4, false, CUnicode::BYTE_BASE + 0xC4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CUnicode::IsLetterOrNumber(c.ch), c.word);
        EXPECT_EQ(CUnicode::SimpleFold(c.ch), c.folded);
        std::string arrForms[CUnicode::MAX_FORMS];
        int nForms = 0;
        // The round trip: the forms of the folded character, read back with CharAt, must include
        // the character it came from. The Kelvin sign U+212A folds to 'k', so the forms of 'k'
        // must hold U+212A; a character that folds to itself must be among its own forms.
        CUnicode::FoldedForms(c.folded, arrForms, nForms);
        int nLen = 0;
        bool bAmongForms = false;
        for (int i = 0; i < nForms; ++i)
            bAmongForms = bAmongForms || CUnicode::CharAt(arrForms[i].data(), arrForms[i].data() + arrForms[i].size(), nLen) == c.ch;
        EXPECT_TRUE(bAmongForms);
    }
}

} // namespace
