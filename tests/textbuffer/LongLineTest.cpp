#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using Lines_t = std::vector<std::string>;

std::string Units(size_t nBytes)
{
    const std::string strUnit = "<a x=\"1\">text</a>";
    std::string str;
    str.reserve(nBytes + strUnit.size());
    while (str.size() < nBytes)
        str += strUnit;
    return str;
}

std::string Joined(const Lines_t& arrLines)
{
    std::string str;
    for (size_t i = 0; i < arrLines.size(); ++i)
        str += (i ? "\r\n" : "") + arrLines[i];
    return str;
}

void Type(CTextBuffer& buffer, CPoint& pt, const std::string& strText)
{
    for (char ch : strText) {
        const char sz[2] = {ch, '\0'};
        int nEndLine = 0;
        ASSERT_TRUE(buffer.InsertString(nullptr, pt.y, pt.x, sz, nEndLine, pt.x, EA_TYPING));
    }
}

// A long line loaded from a file, edited at both ends, split and joined,
// undone and redone, reads and saves exactly as the same edits on plain
// strings; the lines around it stay as they were. The file beside the line
// is empty, a few short lines, or more text than the line may take over
// with it.
TEST(LongLine, EditsOfALoadedLongLineAreExact)
{
    const std::string strLong = Units(3 << 20);
    const struct {
        const char* pszName;
        Lines_t arrBefore;
        Lines_t arrAfter;
    } cases[] = {
        {"alone", {}, {""}},
        {"short lines around", {"<?xml version=\"1.0\"?>", "<r>"}, {"</r>", ""}},
        {"long text beside", Lines_t(300000, "<b/>"), {"</r>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Lines_t arrLines = c.arrBefore;
        const int nLong = static_cast<int>(arrLines.size());
        arrLines.push_back(strLong);
        arrLines.insert(arrLines.end(), c.arrAfter.begin(), c.arrAfter.end());
        CTextBuffer buffer;
        LoadBytes(buffer, Joined(arrLines), LINEEND_CRLF);
        std::string& strModel = arrLines[nLong];

        CPoint pt(static_cast<int>(strLong.size()), nLong);
        const std::string strTyped(5000, 'x'); // crosses a page of the line's block
        Type(buffer, pt, strTyped);
        strModel += strTyped;
        pt.x = 0;
        Type(buffer, pt, "ab");
        CPoint ptCaret;
        ASSERT_TRUE(buffer.UndoGroup(ptCaret));
        EXPECT_EQ(ptCaret, CPoint(1, nLong));
        Type(buffer, ptCaret, "c");
        strModel.insert(0, "ac");
        EXPECT_EQ(Lines(buffer), arrLines);

        // Enter in the middle, undone and redone: the line splits and joins.
        const int nMiddle = static_cast<int>(strModel.size() / 2);
        int nEndLine = 0;
        int nEndChar = 0;
        ASSERT_TRUE(buffer.InsertString(nullptr, nLong, nMiddle, "\r\n", nEndLine, nEndChar, EA_TYPING));
        ASSERT_TRUE(buffer.UndoGroup(ptCaret));
        EXPECT_EQ(Lines(buffer), arrLines);
        ASSERT_TRUE(buffer.RedoGroup(ptCaret));
        arrLines.insert(arrLines.begin() + nLong + 1, strModel.substr(nMiddle));
        arrLines[nLong].resize(nMiddle);
        EXPECT_EQ(Lines(buffer), arrLines);

        // Removing across the line ends joins the second half to the next line.
        ASSERT_TRUE(buffer.RemoveRange(nullptr, nLong + 1, 3, nLong + 2, 0, EA_DELETE));
        arrLines[nLong + 1] = arrLines[nLong + 1].substr(0, 3) + arrLines[nLong + 2];
        arrLines.erase(arrLines.begin() + nLong + 2);
        EXPECT_EQ(Lines(buffer), arrLines);
        EXPECT_EQ(Written(buffer), Joined(arrLines));
    }
}

// Kilobytes of a line of /proc/self/status, or -1.
long StatusKiB(const std::string& strField)
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine))
        if (strLine.rfind(strField + ":", 0) == 0)
            return std::stol(strLine.substr(strField.size() + 1));
    return -1;
}

bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// The process's memory, as the system counts it, while a 32 MB loaded line
// is edited at both ends and undone: the line is never held twice, not
// even for a moment. Alone it takes over the file's pages; beside a lot of
// other text it is copied out, giving back the file's pages as it goes.
TEST(LongLine, EditingALoadedLongLineKeepsOneCopyOfIt)
{
    if (!CLargeBlock::IsMapped(CLargeBlock::kLargeSize))
        GTEST_SKIP() << "blocks come from the heap in this build";
    constexpr long kLineKiB = 32 << 10;
    const std::string strLong = Units(size_t(kLineKiB) << 10);
    const struct {
        const char* pszName;
        std::string strBefore;
    } cases[] = {
        {"alone", ""},
        {"beside other text", Joined(Lines_t(300000, "<b/>")) + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CTextBuffer buffer;
        LoadBytes(buffer, c.strBefore + strLong + "\r\n", LINEEND_CRLF);
        const int nLong = buffer.LineCount() - 2;
        const long nBefore = StatusKiB("VmRSS");
        const bool bPeak = ResetPeakMemory();

        CPoint pt(buffer.LineLength(nLong), nLong);
        Type(buffer, pt, std::string(100, 'x'));
        pt.x = 0;
        Type(buffer, pt, "ab");
        CPoint ptCaret;
        ASSERT_TRUE(buffer.UndoGroup(ptCaret));
        Type(buffer, ptCaret, "c");

        EXPECT_LT(StatusKiB("VmRSS") - nBefore, kLineKiB / 4);
        if (bPeak) {
            EXPECT_LT(StatusKiB("VmHWM") - nBefore, kLineKiB / 4);
        }
        // Enter in the middle: the second half moves to a line of its own,
        // and the first half's block gives back the pages it no longer uses.
        int nEndLine = 0;
        int nEndChar = 0;
        ASSERT_TRUE(buffer.InsertString(nullptr, nLong, buffer.LineLength(nLong) / 2, "\r\n", nEndLine, nEndChar,
                                        EA_TYPING));
        EXPECT_LT(StatusKiB("VmRSS") - nBefore, kLineKiB / 4);
        ASSERT_TRUE(buffer.UndoGroup(ptCaret));
        const std::string strLine(buffer.LineChars(nLong), buffer.LineLength(nLong));
        EXPECT_TRUE(strLine == "ac" + strLong + std::string(100, 'x'));
    }
}

} // namespace
