/*
 * Conversions between byte offsets and display columns are checked on single lines, without a
 * buffer or view. A TAB fills up to the next multiple of four columns, and a UTF-8 character may
 * take more bytes than columns, so the tables pair offsets with columns worked out by hand. The
 * small helpers supply the line's pointer, length and tab width to the layout functions.
 */
#include "textview/CLineLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// All the expected columns and blanks below depend on this tab width.
constexpr int T = 4;

int ColumnOf(const std::string& s, int n) { return CLineLayout::ColumnOfChar(s.data(), int(s.size()), n, T); }
int Columns(const std::string& s) { return CLineLayout::LineColumns(s.data(), int(s.size()), T); }
int AtColumn(const std::string& s, int c) { return CLineLayout::CharAtColumn(s.data(), int(s.size()), c, T); }
int Covering(const std::string& s, int c) { return CLineLayout::CharCoveringColumn(s.data(), int(s.size()), c, T); }

const std::string kWide = "\xE4\xB8\xAD"; // a CJK ideograph: 3 bytes, 2 columns
const std::string kAcute = "\xC3\xA9";    // e acute: 2 bytes, 1 column

TEST(LineLayout, ColumnsFollowTabStopsAndCharacterWidths)
{
    struct Case { std::string line; int n; int column; };
    // In "ab\tc" the TAB begins at column 2 and ends at 4, so offset 3 is column 4. Bytes that
    // form no character count one column apiece, and an offset past the end gives the line's full
    // width. Literals such as "\xFF" "a" are split because the hex escape would otherwise take in
    // the "a".
    const Case cases[] = {
        {"\tX", 1, 4},          {"\tX", 2, 5},           {"ab\tc", 2, 2},
        {"ab\tc", 3, 4},        {"ab\tc", 4, 5},         {"abcd\t", 5, 8},
        {"abc\t\t", 5, 8},      {kAcute + "a", 2, 1},    {kWide + "a", 3, 2},
        {kWide + "a", 4, 3},    {"\xFF" "a", 1, 1},      {"\xE4\xB8" "a", 2, 2},
        {kWide + "\tx", 4, 4},  {"", 0, 0},              {"abc", 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " @" + std::to_string(c.n));
        EXPECT_EQ(ColumnOf(c.line, c.n), c.column);
    }
    EXPECT_EQ(Columns("\tX"), 5);
    EXPECT_EQ(Columns("ab\tc"), 5);
    EXPECT_EQ(Columns(kWide + kAcute + "\t"), 4);
    EXPECT_EQ(Columns(""), 0);
}

TEST(LineLayout, CharAtColumnRoundsAcrossTabsAndWideCharacters)
{
    struct Case { std::string line; int column; int pos; };
    // A TAB over columns 0 to 4 gives its own offset up to column 2 and the offset after it from 3
    // on. A character or TAB two columns wide is already passed at its second column. Columns past
    // the end give the line's length.
    const Case cases[] = {
        {"\tX", 0, 0}, {"\tX", 1, 0}, {"\tX", 2, 0}, {"\tX", 3, 1}, {"\tX", 4, 1}, {"\tX", 5, 2},
        {"\tX", 9, 2}, {"abc", 2, 2}, {"ab\tc", 2, 2}, {"ab\tc", 3, 3}, {"ab\tc", 4, 3},
        {kWide + "a", 1, 3}, {kWide + "a", 2, 3}, {kWide + "a", 3, 4},
        {kAcute + kAcute, 1, 2}, {"", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " @" + std::to_string(c.column));
        EXPECT_EQ(AtColumn(c.line, c.column), c.pos);
    }
}

TEST(LineLayout, CoveringColumnFindsTheCharacterUnderACell)
{
    struct Case { std::string line; int column; int pos; };
    // No rounding happens here: column 3 still belongs to the TAB at offset 0, and column 4 is the
    // "X". With a wide character, both of its columns give its first byte.
    const Case cases[] = {
        {"\tX", 0, 0}, {"\tX", 3, 0}, {"\tX", 4, 1}, {"\tX", 5, 2}, {"\tX", 40, 2},
        {kWide + "a", 0, 0}, {kWide + "a", 1, 0}, {kWide + "a", 2, 3}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " @" + std::to_string(c.column));
        EXPECT_EQ(Covering(c.line, c.column), c.pos);
    }
}

TEST(LineLayout, ExpandTabsKeepsStopsAlignedWithTheLineStart)
{
    struct Case { std::string line; int start; int count; std::string expanded; };
    // Start and count are in bytes, but the blanks for a TAB depend on the columns before the
    // start. In "abcd\tx" from offset 3, the "d" is followed by a TAB at column 4, which becomes
    // four blanks.
    const Case cases[] = {
        {"a\tb", 0, 3, "a   b"},
        {"ab\tc", 2, 1, "  "},            // a tab at column 2 is two blanks
        {"ab\tc", 2, 2, "  c"},
        {"\t\t", 1, 1, "    "},
        {"abcd\tx", 3, 2, "d    "},
        {kWide + "\tx", 3, 2, "  x"},     // the wide character ends at column 2
        {kAcute + "\t", 0, 3, kAcute + "   "},
        {"no tabs", 3, 4, "tabs"},
        {"abc", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Filled beforehand to show that the function replaces the old content, even when the
        // count is 0.
        std::string out = "stale";
        CLineLayout::ExpandTabs(c.line.data(), int(c.line.size()), c.start, c.count, T, out);
        EXPECT_EQ(out, c.expanded);
    }
}

} // namespace
