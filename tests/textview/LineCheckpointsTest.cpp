#include "base/CUtf8.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CLineLayout.h"
#include "textview/CLongLineTable.h"
#include "textview/CTextView.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr int kTab = 4;

// Random text of n bytes: ASCII, two-, three- and four-byte UTF-8 (some of
// it East Asian wide), bytes that form no character, and tabs: a few per
// piece, or (sparse) one every few KiB, so that a shift of the columns
// after an edit is not always taken up by a tab before the next checkpoint.
std::string RandomText(std::mt19937& rng, int n, bool bSparseTabs = false)
{
    static const char* const kPieces[] = {
        "a", "b", "<x>", " ", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\x80", "\xFF", "\xE4\xB8",
        "\xC3", "word ", "0123456789", "\t", "\t\t",
    };
    const int nPieces = int(std::size(kPieces)) - (bSparseTabs ? 2 : 0);
    std::uniform_int_distribution<int> pick(0, nPieces - 1);
    std::string s;
    while (int(s.size()) < n) {
        s += kPieces[pick(rng)];
        if (bSparseTabs && rng() % 1000 == 0)
            s += '\t';
    }
    return s;
}

class LineCheckpointsTest : public ::testing::Test {
protected:
    void Load(const std::string& strText)
    {
        m_buffer.CreateEmpty(LINEEND_CRLF);
        int nLine, nChar;
        m_buffer.InsertNoUndo(nullptr, 0, 0, strText.c_str(), nLine, nChar);
        m_view.BindBuffer(&m_buffer);
    }
    // The view's answers for a line, which walk from checkpoints, against
    // walks from the line's start.
    void ExpectPlainAnswers(int nLine, std::mt19937& rng, int nQueries)
    {
        const char* p = m_buffer.LineChars(nLine);
        const int n = m_buffer.LineLength(nLine);
        const int nWidth = CLineLayout::LineColumns(p, n, kTab);
        ASSERT_EQ(m_view.ColumnOfChar(nLine, n), nWidth);
        std::uniform_int_distribution<int> byte(0, n), column(0, nWidth + 3);
        for (int q = 0; q < nQueries; ++q) {
            const int x = byte(rng);
            SCOPED_TRACE(x);
            ASSERT_EQ(m_view.ColumnOfChar(nLine, x), CLineLayout::ColumnOfChar(p, n, x, kTab));
            int nChars = 0;
            for (int i = 0; i < x && i < n; i += CUtf8::CharLength(p + i, p + n))
                ++nChars;
            ASSERT_EQ(m_view.CharsBefore(CPoint(x, nLine)), nChars);
            const int c = column(rng);
            SCOPED_TRACE(c);
            ASSERT_EQ(m_view.CharAtColumn(nLine, c), CLineLayout::CharAtColumn(p, n, c, kTab));
            int nColumn = c;
            int nPlainColumn = 0;
            const int nCovering = CLineLayout::CharCoveringColumnFrom(p, n, 0, nPlainColumn, c, kTab);
            ASSERT_EQ(m_view.CharCoveringColumn(nLine, nColumn), nCovering);
            ASSERT_EQ(nColumn, nPlainColumn);
        }
    }

    CTextBuffer m_buffer;
    CTextView m_view;
};

// Column where a character walk one character at a time reaches nStop.
int WalkedColumn(const std::string& s, int nStop)
{
    const char* p = s.data();
    const int n = int(s.size());
    int c = 0;
    for (int i = 0; i < nStop && i < n;) {
        if (p[i] == '\t') {
            c += kTab - c % kTab;
            ++i;
        } else {
            const int nLen = CUtf8::CharLength(p + i, p + n);
            c += CUtf8::CharCells(p + i, nLen);
            i += nLen;
        }
    }
    return c;
}

TEST(LineLayoutAdvance, MatchesTheCharacterWalk)
{
    std::mt19937 rng(7);
    for (bool bSparseTabs : {false, true}) {
        for (int k = 0; k < 50; ++k) {
            const std::string s = RandomText(rng, 300, bSparseTabs);
            const int n = int(s.size());
            for (int nStop = 0; nStop <= n; nStop += 7) {
                int i = 0, c = 0, nChars = 0;
                CLineLayout::Advance(s.data(), n, nStop, kTab, i, c, nChars);
                EXPECT_GE(i, nStop);
                EXPECT_EQ(c, WalkedColumn(s, i));
                EXPECT_EQ(CLineLayout::ColumnOfChar(s.data(), n, nStop, kTab), WalkedColumn(s, nStop));
            }
        }
    }
    // A tab or a multi-byte character at every place in a run of plain bytes.
    for (const char* pszOdd : {"\t", "\xC3\xA9", "\xE4\xB8\xAD"})
        for (int nBefore = 0; nBefore < 20; ++nBefore) {
            const std::string s = std::string(nBefore, 'a') + pszOdd + std::string(17, 'b') + pszOdd + "cc";
            SCOPED_TRACE(s);
            EXPECT_EQ(CLineLayout::LineColumns(s.data(), int(s.size()), kTab), WalkedColumn(s, int(s.size())));
        }
}

class LongLineEdits : public LineCheckpointsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LongLineEdits, AnswersMatchAPlainWalk)
{
    std::mt19937 rng(2024);
    const bool bSparseTabs = GetParam();
    const std::string strLong = RandomText(rng, 5 * CLongLineTable::kLongForCheckpoints, bSparseTabs);
    Load("short\tline\r\n" + strLong + "\r\nlast");
    ExpectPlainAnswers(1, rng, 200);

    // Edits anywhere in the line, some splitting and joining lines, drop
    // only the checkpoints they may change.
    std::uniform_int_distribution<int> coin(0, 3);
    for (int k = 0; k < 40; ++k) {
        const int n = m_buffer.LineLength(1);
        const int x = std::uniform_int_distribution<int>(0, n)(rng);
        int nEndLine, nEndChar;
        switch (coin(rng)) {
        case 0:
            m_buffer.InsertNoUndo(nullptr, 1, x, RandomText(rng, 5, bSparseTabs).c_str(), nEndLine, nEndChar);
            break;
        case 1: m_buffer.RemoveNoUndo(nullptr, 1, x, 1, std::min(n, x + 6)); break;
        case 2:
            m_buffer.InsertNoUndo(nullptr, 0, 2, "\r\n", nEndLine, nEndChar); // a line above
            m_buffer.RemoveNoUndo(nullptr, 0, 2, 1, 0);
            break;
        default:
            m_buffer.InsertNoUndo(nullptr, 1, x, "\r\n", nEndLine, nEndChar); // split and join again
            m_buffer.RemoveNoUndo(nullptr, 1, x, 2, 0);
            break;
        }
        ExpectPlainAnswers(1, rng, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(DenseAndSparseTabs, LongLineEdits, ::testing::Bool());

} // namespace
