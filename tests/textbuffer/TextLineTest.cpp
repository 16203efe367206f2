#include "textbuffer/TextLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(TextLine, BlockIsTheNextMultipleOfSixteenAboveTheLength)
{
    const struct {
        int nLen;
        int nAlloc;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 48}, {1000, 1008}};
    const std::string strText(1000, 'x');
    for (const auto& c : cases) {
        const TEXTLINE line(strText.data(), c.nLen);
        EXPECT_EQ(line.nAllocLen, c.nAlloc) << c.nLen;
        std::string strLoaded(c.nLen, 'y');
        EXPECT_EQ(TEXTLINE::InLoadedText(strLoaded.data(), c.nLen).nAllocLen, c.nAlloc) << c.nLen;
    }
}

TEST(TextLine, AppendingGrowsOnlyBeyondTheBlockAndNeverShrinks)
{
    TEXTLINE line("0123456789abcde", 15);
    const char* pBlock = line.pchText;
    line.Append("f", 1); // 16 fits a 16-byte block
    EXPECT_EQ(line.pchText, pBlock);
    EXPECT_EQ(line.nAllocLen, 16);
    line.Append("g", 1);
    EXPECT_NE(line.pchText, pBlock);
    EXPECT_EQ(line.nAllocLen, 32);
    EXPECT_EQ(std::string(line.pchText, line.nTextLen), "0123456789abcdefg");

    line.Erase(2, 17);
    EXPECT_EQ(std::string(line.pchText, line.nTextLen), "01");
    EXPECT_EQ(line.nAllocLen, 32);
    line.Append("", 0);
    EXPECT_EQ(line.nTextLen, 2);
}

// Re-indenting: the start of the line is cut and a new one put in its place.
TEST(TextLine, LoadedLineTakesBackTheRoomOfItsErasedStart)
{
    std::string strFile = "    abc\r\ndef";
    TEXTLINE line = TEXTLINE::InLoadedText(strFile.data(), 7);
    line.Erase(0, 4);
    line.InsertAt(0, "\t\t", 2);
    EXPECT_EQ(std::string(line.pchText, line.nTextLen), "\t\tabc");
    EXPECT_FALSE(line.bOwnsText);
    line.InsertAt(0, "xy", 2);
    EXPECT_EQ(std::string(line.pchText, line.nTextLen), "xy\t\tabc");
    EXPECT_FALSE(line.bOwnsText);
    line.InsertAt(0, "z", 1); // no room left before the line
    EXPECT_EQ(std::string(line.pchText, line.nTextLen), "zxy\t\tabc");
    EXPECT_TRUE(line.bOwnsText);
    EXPECT_EQ(line.nAllocLen, 16);
    EXPECT_EQ(strFile.substr(7), "\r\ndef");
}

// The bytes from the end of the line before (its line end and erased
// indentation) take the new start; the text moves down behind it.
TEST(TextLine, LoadedLineMovesDownIntoFreeBytesBeforeIt)
{
    std::string strFile = "ab\r\n    cd\r\nef";
    char* pchFree = strFile.data() + 2;
    TEXTLINE line = TEXTLINE::InLoadedText(strFile.data() + 8, 2);
    EXPECT_FALSE(line.InsertAtStartFrom(pchFree, "1234567", 7));
    EXPECT_EQ(line.pchText, strFile.data() + 8);
    ASSERT_TRUE(line.InsertAtStartFrom(pchFree, "123456", 6));
    EXPECT_EQ(std::string(line.pchText, line.nTextLen), "123456cd");
    EXPECT_EQ(line.pchText, pchFree);
    EXPECT_FALSE(line.bOwnsText);
    EXPECT_EQ(line.nAllocLen, 16);
    EXPECT_EQ(strFile.substr(10), "\r\nef");
    TEXTLINE owned("cd", 2);
    EXPECT_FALSE(owned.InsertAtStartFrom(pchFree, "1", 1));
}

// Each line of a shared block edits only its own bytes, and the block goes
// with the last line that points into it (checked under valgrind).
TEST(TextLine, SharedLinesEditTheirOwnBytesAndLetGoOfTheBlock)
{
    std::vector<TEXTLINE> arrLines;
    TEXTLINE::MakeShared({"  abc", "", "def"}, arrLines);
    ASSERT_EQ(arrLines.size(), 3u);
    EXPECT_TRUE(arrLines[0].bShared && arrLines[1].bShared && arrLines[2].bShared);
    arrLines[0].Erase(0, 2);
    arrLines[0].InsertAt(0, "\t", 1);
    arrLines[2].Append("ghi", 3);
    EXPECT_FALSE(arrLines[2].bShared);
    TEXTLINE moved = std::move(arrLines[1]);
    arrLines.erase(arrLines.begin() + 1);
    EXPECT_EQ(std::string(arrLines[0].pchText, arrLines[0].nTextLen), "\tabc");
    EXPECT_EQ(moved.nTextLen, 0);
    EXPECT_EQ(std::string(arrLines[1].pchText, arrLines[1].nTextLen), "defghi");
    arrLines.clear();
    moved.Append("x", 1);
    EXPECT_EQ(std::string(moved.pchText, moved.nTextLen), "x");
}

TEST(TextLine, LoadedLineGetsItsOwnBlockWhenItGrows)
{
    std::string strFile = "abc\r\ndef";
    TEXTLINE line = TEXTLINE::InLoadedText(strFile.data(), 3);
    line.Append("X", 1);
    EXPECT_EQ(std::string(line.pchText, line.nTextLen), "abcX");
    EXPECT_EQ(line.nAllocLen, 16);
    EXPECT_EQ(strFile, "abc\r\ndef"); // the next line's bytes are untouched
}

} // namespace

namespace {

// Inserting grows the block as cutting the rest of the line, appending the
// new characters and appending the rest again would.
TEST(TextLine, InsertingGrowsAsCutAndAppendWould)
{
    const struct {
        int nLen;
        int nAt;
        int nInserted;
        int nAlloc;
    } cases[] = {{10, 2, 6, 16}, {10, 2, 7, 32}, {14, 2, 18, 32}, {14, 2, 19, 48}, {0, 0, 0, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nLen << " + " << c.nInserted << " at " << c.nAt);
        const std::string strOld(c.nLen, 'o');
        const std::string strNew(c.nInserted, 'n');
        TEXTLINE line(strOld.data(), c.nLen);
        line.InsertAt(c.nAt, strNew.data(), c.nInserted);
        EXPECT_EQ(line.nAllocLen, c.nAlloc);
        std::string strExpected = strOld;
        strExpected.insert(c.nAt, strNew);
        EXPECT_EQ(std::string(line.pchText, line.nTextLen), strExpected);
    }
}

} // namespace

namespace {

// Typing, deleting and pasting anywhere, mostly near the ends, on lines of
// every kind: the characters are always those of the same edits on a
// string, and the bytes after a loaded line stay the next line's. A long
// line edited near its start moves the characters before the edit into
// the room before it, and makes such room once it has none.
TEST(TextLine, EditsAnywhereMatchTheSameEditsOnAString)
{
    const std::string strLong(1536 << 10, 'L');
    std::string strFile = strLong + "\r\nnext";
    std::vector<TEXTLINE> arrShared;
    TEXTLINE::MakeShared({"  shared"}, arrShared);
    struct Case {
        const char* pszName;
        TEXTLINE line;
        std::string strModel;
    } cases[] = {
        {"long, of its own", TEXTLINE(strLong.data(), static_cast<int>(strLong.size())), strLong},
        {"long, loaded", TEXTLINE::InLoadedText(strFile.data(), static_cast<int>(strLong.size())), strLong},
        {"shared", std::move(arrShared[0]), "  shared"},
        {"short, of its own", TEXTLINE("short", 5), "short"},
    };
    std::mt19937 random(14);
    auto Pick = [&](int nLen) {
        switch (random() % 4) {
        case 0:
            return std::min(nLen, static_cast<int>(random() % 4));
        case 1:
            return std::max(0, nLen - static_cast<int>(random() % 4));
        default:
            return static_cast<int>(random() % (nLen + 1));
        }
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TEXTLINE& line = c.line;
        std::string& strModel = c.strModel;
        for (int i = 0; i < 400; ++i) {
            const int nLen = line.nTextLen;
            const int nSize = random() % 10 == 0 ? 70000 : 1 + static_cast<int>(random() % 3);
            const int nAt = Pick(nLen);
            switch (random() % 10) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const std::string strNew(nSize, static_cast<char>('a' + i % 26));
                line.InsertAt(nAt, strNew.data(), nSize);
                strModel.insert(nAt, strNew);
                break;
            }
            case 4:
            case 5:
            case 6:
            case 7:
            case 8: {
                const int nTo = std::min(nLen, nAt + nSize);
                line.Erase(nAt, nTo);
                strModel.erase(nAt, nTo - nAt);
                break;
            }
            default: {
                const int nCut = std::max(0, nLen - static_cast<int>(random() % 4));
                line.ReplaceTail(nCut, "tail", 4);
                strModel.replace(nCut, std::string::npos, "tail");
            }
            }
            ASSERT_EQ(line.nTextLen, static_cast<int>(strModel.size())) << i;
            ASSERT_TRUE(std::string_view(line.pchText, line.nTextLen) == strModel) << i;
        }
        EXPECT_EQ(strFile.substr(strLong.size()), "\r\nnext");
    }
}

} // namespace

namespace {

// Backspace held at the start of a long line: the room before it fills up
// and the line moves down once to take more.
TEST(TextLine, DeletingAtTheStartOfALongLineBeyondItsRoom)
{
    std::string strModel(1536 << 10, 'L');
    for (size_t i = 0; i < strModel.size(); ++i)
        strModel[i] = static_cast<char>('a' + i % 23);
    TEXTLINE line(strModel.data(), static_cast<int>(strModel.size()));
    line.InsertAt(0, "x", 1);
    strModel.insert(0, "x");
    for (int i = 0; i < 70000; ++i)
        line.Erase(1, 2);
    strModel.erase(1, 70000);
    EXPECT_TRUE(std::string_view(line.pchText, line.nTextLen) == strModel);
}

} // namespace
