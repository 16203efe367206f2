#include "platform/ShownText.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"
#include "textbuffer/ITextBufferView.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CCharOffsetIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Follows every edit of the buffer, as the text view does.
class CIndexFollower : public ITextBufferView {
public:
    explicit CIndexFollower(CTextBuffer& buffer) : m_index(buffer) {}
    void OnBufferChanged(ITextBufferView*, const CEditHint* pHint, uint32_t dwHints, int) override
    {
        if (dwHints & VU_RELOAD)
            m_index.Reset();
        else if (pHint)
            m_index.OnEdit(*pHint);
    }
    void OnEditAction(int, const char*) override {}
    CCharOffsetIndex m_index;
};

// Offsets the slow way: the shown text of every line, joined by one unit.
int64_t ModelOffset(const CTextBuffer& buffer, CPoint pos)
{
    int64_t nOffset = 0;
    for (int n = 0; n < pos.y; ++n)
        nOffset += ShownText(buffer.LineChars(n), buffer.LineLength(n)).size() + 1;
    return nOffset + ShownText(buffer.LineChars(pos.y), pos.x).size();
}

int64_t ModelLength(const CTextBuffer& buffer)
{
    const int nLast = buffer.LineCount() - 1;
    return ModelOffset(buffer, CPoint(buffer.LineLength(nLast), nLast));
}

// Pieces with one- to four-byte characters, one needing two UTF-16 units,
// and bytes that are not UTF-8, each shown as a character of its own.
const char* const kPieces[] = {"a", "<x/>", "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF", "\xC3", "\r\n", "\t"};

std::string RandomText(std::mt19937& rng, int nPieces)
{
    std::string strText;
    std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
    for (int i = 0; i < nPieces; ++i)
        strText += kPieces[pick(rng)];
    return strText;
}

// A position at a character boundary of its line.
CPoint RandomPos(std::mt19937& rng, const CTextBuffer& buffer)
{
    const int nLine = std::uniform_int_distribution<int>(0, buffer.LineCount() - 1)(rng);
    const std::string line(buffer.LineChars(nLine), buffer.LineLength(nLine));
    std::vector<int> arrStarts {0};
    for (int x = 1; x <= static_cast<int>(line.size()); ++x)
        if (x == static_cast<int>(line.size()) || (static_cast<unsigned char>(line[x]) & 0xC0) != 0x80
            || (static_cast<unsigned char>(line[x - 1]) < 0xC0 && (static_cast<unsigned char>(line[x - 1]) & 0xC0) != 0x80))
            arrStarts.push_back(x);
    return CPoint(arrStarts[std::uniform_int_distribution<size_t>(0, arrStarts.size() - 1)(rng)], nLine);
}

} // namespace

TEST(CharOffsetIndexTest, OffsetsFollowRandomEditsAcrossManyBlocks)
{
    std::mt19937 rng(7);
    CTextBuffer buffer;
    buffer.CreateEmpty(LINEEND_CRLF);
    int nLine = 0, nChar = 0;
    std::string strStart;
    for (int i = 0; i < 3000; ++i)
        strStart += RandomText(rng, 3) + "\r\n";
    buffer.InsertNoUndo(nullptr, 0, 0, strStart.c_str(), nLine, nChar);
    CIndexFollower follower(buffer);
    buffer.AttachView(&follower);
    CCharOffsetIndex& index = follower.m_index;

    for (int nStep = 0; nStep < 400; ++nStep) {
        SCOPED_TRACE(nStep);
        const CPoint pos = RandomPos(rng, buffer);
        if (nStep % 3 == 2) {
            CPoint ptEnd = RandomPos(rng, buffer);
            const CPoint ptFrom = std::min(pos, ptEnd);
            ptEnd = std::max(pos, ptEnd);
            if (ptEnd.y - ptFrom.y > 1500)
                ptEnd = CPoint(0, ptFrom.y + 1);
            buffer.RemoveNoUndo(nullptr, ptFrom.y, ptFrom.x, ptEnd.y, ptEnd.x);
        } else {
            const int nPieces = nStep % 10 == 0 ? 3000 : 4;
            buffer.InsertNoUndo(nullptr, pos.y, pos.x, RandomText(rng, nPieces).c_str(), nLine, nChar);
        }
        if (nStep % 20 == 0) {
            ASSERT_EQ(index.Length(), ModelLength(buffer));
        } else if (nStep % 20 == 10) {
            ASSERT_EQ(index.Clamp(int64_t(1) << 40), ModelLength(buffer));
        }
        const CPoint probe = RandomPos(rng, buffer);
        const int64_t nOffset = index.OffsetOf(probe);
        ASSERT_EQ(nOffset, ModelOffset(buffer, probe));
        ASSERT_EQ(index.PosAt(nOffset), probe);
        ASSERT_EQ(index.Clamp(nOffset), nOffset);
    }
    buffer.DetachView(&follower);
}

TEST(CharOffsetIndexTest, CountsUnitsAsTheViewShowsCharacters)
{
    struct Case {
        const char* bytes;
        int64_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"M\xC3\xBCller", 6},          // u-umlaut is one unit
        {"\xF0\x9F\x98\x80", 2},       // outside the BMP: a surrogate pair
        {"\xFF\xFE", 2},               // not UTF-8: one character each
        {"\xC3", 1},                   // a sequence cut short
        {"0123456789abcdef\xE2\x82\xAC", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CCharOffsetIndex::UnitsOf(c.bytes), c.units);
        EXPECT_EQ(CCharOffsetIndex::UnitsOf(c.bytes), ShownText(c.bytes, std::strlen(c.bytes)).size());
    }
}

// A screen reader's first questions after a big file opens concern the
// caret at the top: they must not count the rest of the text, and an edit
// far down keeps what was counted above it.
TEST(CharOffsetIndexTest, CountsOnlyUpToThePlaceAskedAbout)
{
    std::string strText;
    for (int i = 0; i < 20000; ++i)
        strText += "<b>M\xC3\xBCller</b>\r\n";
    CTextBuffer buffer;
    buffer.CreateEmpty(LINEEND_CRLF);
    int nLine = 0, nChar = 0;
    buffer.InsertNoUndo(nullptr, 0, 0, strText.c_str(), nLine, nChar);
    const int nLines = buffer.LineCount();
    const int64_t nLineUnits = 14; // each line and its "\n"

    struct Case {
        const char* what;
        int64_t (*query)(CCharOffsetIndex&);
        int64_t expected;
    };
    const Case cases[] = {
        {"caret at the top", [](CCharOffsetIndex& i) { return i.OffsetOf(CPoint(5, 0)); }, 5},
        {"offset near the top", [](CCharOffsetIndex& i) { return int64_t(i.PosAt(31).y); }, 2},
        {"clamp near the top", [](CCharOffsetIndex& i) { return i.Clamp(100); }, 100},
        {"line a hundred", [](CCharOffsetIndex& i) { return i.OffsetOf(CPoint(0, 100)); }, 100 * nLineUnits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCharOffsetIndex index(buffer);
        EXPECT_EQ(c.query(index), c.expected);
        EXPECT_LT(index.CountedLines(), nLines / 8);
    }

    CIndexFollower follower(buffer);
    buffer.AttachView(&follower);
    CCharOffsetIndex& index = follower.m_index;
    EXPECT_EQ(index.Clamp(int64_t(1) << 40), (nLines - 1) * nLineUnits); // the last line is empty
    EXPECT_EQ(index.CountedLines(), nLines);
    buffer.InsertNoUndo(nullptr, 15000, 0, "\xE2\x82\xAC\r\n", nLine, nChar);
    EXPECT_GT(index.CountedLines(), 14000);
    EXPECT_LT(index.CountedLines(), 15001);
    EXPECT_EQ(index.OffsetOf(CPoint(0, 15001)), 15000 * nLineUnits + 2);
    EXPECT_EQ(index.Length(), ModelLength(buffer));
    buffer.DetachView(&follower);
}
