#include "textview/CLineWidthCache.h"

#include "textview/CLineLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTab = 4;

int Measured(const std::string& str)
{
    return CLineLayout::LineColumns(str.data(), int(str.size()), kTab);
}

// A text as lines of bytes, and the cache told of each edit as the view
// tells it, counting the lines it has to read.
struct CModel {
    std::vector<std::string> lines;
    CLineWidthCache cache;
    int nReads = 0;
    const CLineWidthCache::LineText text = [this](int i) {
        ++nReads;
        return std::string_view(lines[i]);
    };

    void Insert(int nLine, int nChar, const std::string& str)
    {
        lines[nLine].insert(nChar, str);
        cache.Inserted(nLine, nChar, int(str.size()), lines[nLine]);
    }
    void Remove(int nLine, int nChar, int nCount)
    {
        lines[nLine].erase(nChar, nCount);
        cache.Removed(nLine, nChar, nCount);
    }
};

// Pieces that stress the columns: tabs, a two-byte and a wide character,
// a lead byte and a continuation byte on their own, plain bytes.
const char* const kPieces[] = {"a", "xyz", "\t", "\xC3\xA9", "\xE4\xB8\xAD", "\xC3", "\xA9", "    ", "ab\tc"};

std::string RandomText(std::mt19937& rng, int nLen, int nOddPer1000)
{
    std::string str;
    while (int(str.size()) < nLen) {
        if (int(rng() % 1000) < nOddPer1000)
            str += kPieces[rng() % std::size(kPieces)];
        else
            str += char('a' + rng() % 26);
    }
    return str;
}

// Twelve lines, every third one long with few odd bytes, the others short
// with many; one in the middle about as wide as the cache keeps in two bytes.
void AddRandomLines(std::mt19937& rng, CModel& m)
{
    for (int i = 0; i < 12; ++i) {
        const bool bLong = i % 3 == 0;
        m.lines.push_back(RandomText(rng, bLong ? CLineWidthCache::kLongForWidth + int(rng() % 2000) : int(rng() % 60),
                                     bLong ? int(rng() % 3) : 50));
    }
    m.lines[6].insert(0, std::string(0xFFFE - m.lines[6].size() - 4, 'w'));
    m.cache.Allocate(int(m.lines.size()), kTab);
}

// An edit in or around the odd bytes of a line, or a line inserted or
// joined with the next.
void RandomEdit(std::mt19937& rng, CModel& m)
{
    const int nLine = int(rng() % m.lines.size());
    std::string& line = m.lines[nLine];
    const int nLen = int(line.size());
    // Edits mostly near the ends, where long lines keep their columns.
    const int nAt = rng() % 2 ? int(rng() % (nLen + 1))
                              : (rng() % 2 ? std::min(nLen, int(rng() % 8)) : std::max(0, nLen - int(rng() % 8)));
    switch (rng() % 6) {
    case 0:
    case 1: m.Insert(nLine, nAt, rng() % 4 ? std::string(kPieces[rng() % std::size(kPieces)]) : "abcd"); break;
    case 2:
    case 3: m.Remove(nLine, nAt, std::min(nLen - nAt, 1 + int(rng() % 5))); break;
    case 4:
        m.lines.insert(m.lines.begin() + nLine + 1, RandomText(rng, int(rng() % 40), 100));
        m.lines[nLine] += "q";
        m.cache.Resize(int(m.lines.size()), nLine);
        break;
    default:
        if (nLine + 1 < int(m.lines.size())) {
            m.lines[nLine] += m.lines[nLine + 1];
            m.lines.erase(m.lines.begin() + nLine + 1);
            m.cache.Resize(int(m.lines.size()), nLine);
        }
    }
}

int PlainWidest(const CModel& m)
{
    int nWidest = 0;
    for (const std::string& str : m.lines)
        nWidest = std::max(nWidest, Measured(str));
    return nWidest;
}

// Random edits, in and around the odd bytes of long and short lines, and
// line insertions and removals; every width must be what a plain
// measurement of the line gives.
TEST(LineWidthCache, WidthsAfterEditsEqualAPlainMeasurement)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        CModel m;
        AddRandomLines(rng, m);
        for (int step = 0; step < 3000; ++step) {
            RandomEdit(rng, m);
            if (step % 7 == 0) {
                ASSERT_EQ(m.cache.Widest(m.text), PlainWidest(m)) << "step " << step;
            }
            const int nProbe = int(rng() % m.lines.size());
            ASSERT_EQ(m.cache.Width(nProbe, m.text), Measured(m.lines[nProbe])) << "step " << step;
        }
    }
}

// Lines measured a few at a time between edits: each batch reads no more
// lines than asked, the widest so far never passes the real one, and once
// all are measured it is the real one.
TEST(LineWidthCache, MeasuringInBatchesBetweenEditsEndsAtThePlainWidest)
{
    for (unsigned seed : {5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        CModel m;
        AddRandomLines(rng, m);
        // A new cache measures in batches too: a text just opened shows
        // before all its widths are known.
        for (bool bAll = false; !bAll;) {
            m.nReads = 0;
            bAll = m.cache.MeasureSome(1, m.text);
            ASSERT_LE(m.nReads, 1);
        }
        for (int step = 0; step < 2000; ++step) {
            for (int i = int(rng() % 4); i > 0; --i)
                RandomEdit(rng, m);
            m.nReads = 0;
            const int nBatch = 1 + int(rng() % 3);
            const bool bAll = m.cache.MeasureSome(nBatch, m.text);
            ASSERT_LE(m.nReads, nBatch) << "step " << step;
            const int nWidest = PlainWidest(m);
            if (bAll)
                ASSERT_EQ(m.cache.WidestMeasured(), nWidest) << "step " << step;
            else
                ASSERT_LE(m.cache.WidestMeasured(), nWidest) << "step " << step;
        }
        while (!m.cache.MeasureSome(2, m.text)) {
        }
        EXPECT_EQ(m.cache.WidestMeasured(), PlainWidest(m));
    }
}

// Typing, deleting and indenting on a long line whose odd bytes lie near
// its ends: the line is not read again until an edit takes out odd bytes.
TEST(LineWidthCache, EditsOfALongLineDoNotMeasureItAgain)
{
    CModel m;
    m.lines = {"<a>", "\t\xC3\xA9" + std::string(1000000, 'x'), "</a>"};
    m.cache.Allocate(3, kTab);
    ASSERT_EQ(m.cache.Widest(m.text), 1000005);
    m.nReads = 0;
    for (int i = 0; i < 100; ++i) {
        m.Insert(1, 500000, "ab"); // typing in the middle
        m.Remove(1, 500001, 1);    // and Backspace
    }
    for (int i = 0; i < 100; ++i) {
        m.Insert(1, int(m.lines[1].size()), "ab"); // typing at the end
        m.Remove(1, int(m.lines[1].size()) - 1, 1);
        m.Insert(1, int(m.lines[1].size()), "\xE4\xB8\xADz"); // a wide character too
    }
    m.Insert(1, 0, "\t\t");     // indenting by whole tab stops
    m.Insert(1, 0, "        ");
    m.Remove(1, 0, 4);
    EXPECT_EQ(m.nReads, 0);
    EXPECT_EQ(m.cache.Widest(m.text), Measured(m.lines[1]));
    m.Remove(1, 4, 1); // a tab: the line must be measured again
    EXPECT_EQ(m.cache.Widest(m.text), Measured(m.lines[1]));
    EXPECT_EQ(m.nReads, 1);
}

// Typing and deleting before the first tab of a long line of tabs moves
// that tab within its stop and every later one by whole stops, so the width
// follows from the edit without reading the line.
TEST(LineWidthCache, EditsBeforeTheFirstTabOfALongLineDoNotMeasureItAgain)
{
    CModel m;
    m.lines = {"<r>" + std::string(100000, '\t') + "</r>"};
    m.cache.Allocate(1, kTab);
    ASSERT_EQ(m.cache.Widest(m.text), Measured(m.lines[0]));
    m.nReads = 0;
    for (int i = 0; i < 6; ++i) {
        m.Insert(0, 0, "x");
        EXPECT_EQ(m.cache.Width(0, m.text), Measured(m.lines[0])) << i;
    }
    for (int i = 0; i < 5; ++i) {
        m.Remove(0, 2, 1);
        EXPECT_EQ(m.cache.Width(0, m.text), Measured(m.lines[0])) << i;
    }
    m.Insert(0, 1, "\xC3\xA9\t"); // a character and a tab of its own
    EXPECT_EQ(m.cache.Width(0, m.text), Measured(m.lines[0]));
    EXPECT_EQ(m.nReads, 0);
}

// Bytes put beside a lone lead or continuation byte of a long line may
// join it into one character; a tab after an insertion may absorb it.
TEST(LineWidthCache, InsertionsThatChangeTheirNeighboursColumns)
{
    const std::string x(CLineWidthCache::kLongForWidth, 'x');
    struct Case {
        std::string line;
        int at;
        const char* inserted;
    };
    const Case cases[] = {
        {x + "\xC3", int(x.size()) + 1, "\xA9"}, // after a lead byte
        {"\xA9" + x, 0, "\xC3"},                 // before a continuation byte
        {"ab\t" + x, 0, "x"},                     // before a tab
        {x + "\t" + x, 1, "\t"},                 // a tab before a tab
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        CModel m;
        m.lines = {c.line};
        m.cache.Allocate(1, kTab);
        ASSERT_EQ(m.cache.Widest(m.text), Measured(m.lines[0]));
        m.Insert(0, c.at, c.inserted);
        EXPECT_EQ(m.cache.Widest(m.text), Measured(m.lines[0]));
    }
}

TEST(LineWidthCache, OneLineEditMeasuresOnlyThatLineAgain)
{
    CModel m;
    for (int i = 0; i < 1000; ++i)
        m.lines.push_back(std::string(i % 7, 'x'));
    m.cache.Allocate(1000, kTab);
    EXPECT_EQ(m.cache.Widest(m.text), 6);
    EXPECT_EQ(m.nReads, 1000);
    m.nReads = 0;
    for (int i = 0; i < 3; ++i)
        m.Insert(500, 0, " ");
    EXPECT_EQ(m.cache.Widest(m.text), 6);
    EXPECT_EQ(m.nReads, 1);
}

} // namespace
