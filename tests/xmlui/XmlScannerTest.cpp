#include "xmlui/CXmlScanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr ScanState kPlain = 0;
constexpr ScanState kComment = CXmlScanner::XS_COMMENT;
constexpr ScanState kString = CXmlScanner::XS_STRING;
constexpr ScanState kTag = CXmlScanner::XS_TAG;

// One letter per byte for the colour it is drawn in: Text, Keyword, Comment,
// String, taG.
std::string ColoursOf(const std::string& line, const CColourRuns& runs)
{
    std::string out(line.size(), 'T');
    for (int r = 0; r < runs.Count(); ++r) {
        const int nEnd = r + 1 < runs.Count() ? runs[r + 1].nCharPos : int(line.size());
        char ch = '?';
        switch (runs[r].nColourIndex) {
        case CI_TEXT: ch = 'T'; break;
        case CI_KEYWORD: ch = 'K'; break;
        case CI_COMMENT: ch = 'C'; break;
        case CI_STRING: ch = 'S'; break;
        case CI_TAG: ch = 'G'; break;
        }
        for (int i = runs[r].nCharPos; i < nEnd; ++i)
            out[i] = ch;
    }
    return out;
}

struct Case {
    ScanState in;
    std::string line;
    std::string colours;
    ScanState out;
};

const Case kCases[] = {
    {kPlain, "<a href=\"x\">", "GGGKKKKTSSST", kPlain},
    {kPlain, "</book>", "GGGGGGG", kPlain},
    {kPlain, "<?xml version=\"1.0\"?>", "GGGGGGKKKKKKKTSSSSSTT", kPlain},
    {kPlain, "text <", "TTTTTG", kPlain},                       // a tag opening ends with its line
    {kPlain, "<a\tb>", "GGGGG", kPlain},                        // a tab does not end a tag
    {kPlain, "<!-- open", "CCCCCCCCC", kComment},
    {kComment, "", "", kComment},                               // an empty line keeps a comment open
    {kComment, "--> after", "CCCTTTTTT", kPlain},
    {kComment, "still", "CCCCC", kComment},
    {kPlain, "<!-->", "CCCCC", kPlain},
    {kPlain, "<!--->", "CCCCCC", kPlain},
    {kPlain, "a <!-- b --> id", "TTCCCCCCCCCCTKK", kPlain},
    {kPlain, "<![CDATA[x]]>", "TTTKKKKKTTTTT", kPlain},
    {kPlain, "<!DOCTYPE a SYSTEM \"b\">", "TTTTTTTTTTTTTTTTTTTSSST", kPlain},
    {kPlain, "\"abc", "SSSS", kPlain},                          // a string ends with its line
    {kPlain, "\"abc\\", "SSSSS", kString},                      // unless the line ends in a backslash
    {kString, "def\" x", "SSSSTT", kPlain},
    {kString, "", "", kPlain},
    {kPlain, "<abc\\", "GGGGG", kTag},                           // a tag opening carried by a backslash
    {kTag, "name> x", "GGGGGTT", kPlain},
    {kPlain, "\"a\\\"b\" c", "SSSSSSTT", kPlain},               // an escaped quote does not close
    {kString, "\"ab", "STT", kPlain},                           // nothing escapes the first quote
    {kPlain, "value\"x\"", "TTTTTSSS", kPlain},                 // value glued to a string is no keyword
    {kPlain, "ID id Id", "KKTKKTTT", kPlain},
    {kPlain, "<ID>id", "GGGGKK", kPlain},
    {kPlain, "1.0 x.y xml.x xml", "TTTTTTTTTTTTTTKKK", kPlain},
    {kPlain, "name=\"n\" type", "KKKKTSSSTKKKK", kPlain},
    {kPlain, "caf\xC3\xA9 id", "TTTTTTKK", kPlain},
};

TEST(XmlScanner, ColoursLinesAndCarriesStateToTheNextLine)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        CColourRuns runs;
        runs.Reset(int(c.line.size()));
        EXPECT_EQ(CXmlScanner::ScanLine(c.in, c.line.data(), int(c.line.size()), &runs), c.out);
        EXPECT_EQ(ColoursOf(c.line, runs), c.colours);
        EXPECT_FALSE(runs.WasCut());
        // Without a run buffer only the end state is computed, and it is the same.
        EXPECT_EQ(CXmlScanner::ScanLine(c.in, c.line.data(), int(c.line.size()), nullptr), c.out);
    }
}

// The end state without runs, which skips to the bytes that can change it,
// is the one the full scan gives, on random lines of the bytes that matter.
TEST(XmlScanner, EndStateWithoutRunsMatchesTheFullScan)
{
    std::mt19937 rng(3);
    const char kBytes[] = "<!->\"\\ a";
    for (int k = 0; k < 5000; ++k) {
        std::string line;
        for (int n = int(rng() % 16); n > 0; --n)
            line += kBytes[rng() % (sizeof kBytes - 1)];
        for (const ScanState in : {kPlain, kComment, kString, kTag}) {
            SCOPED_TRACE(line);
            CColourRuns runs;
            runs.Reset(int(line.size()));
            ASSERT_EQ(CXmlScanner::ScanLine(in, line.data(), int(line.size()), nullptr),
                      CXmlScanner::ScanLine(in, line.data(), int(line.size()), &runs));
        }
    }
}

TEST(XmlScanner, StopsAtTheVisibleEndOfALongLine)
{
    const std::string line = "<a id=\"" + std::string(100000, 'x') + "\"> <!--";
    CColourRuns runs;
    runs.Reset(20);
    CXmlScanner::ScanLine(kPlain, line.data(), int(line.size()), &runs);
    EXPECT_TRUE(runs.WasCut());
    EXPECT_EQ(ColoursOf(line.substr(0, 20), runs), "GGGKKTSSSSSSSSSSSSSS");
    EXPECT_EQ(CXmlScanner::ScanLine(kPlain, line.data(), int(line.size()), nullptr), kComment);
}

// A visible part that ends inside "<!--" shows the comment's first bytes
// in the comment colour, as the whole line does.
TEST(XmlScanner, VisiblePartEndingInsideACommentOpenerColoursItAsAComment)
{
    const std::string line = "ab <!-- c --> <d>" + std::string(1000, 'x');
    CColourRuns whole;
    whole.Reset(int(line.size()));
    CXmlScanner::ScanLine(kPlain, line.data(), int(line.size()), &whole);
    for (int nLimit = 2; nLimit <= 8; ++nLimit) {
        SCOPED_TRACE(nLimit);
        CColourRuns runs;
        runs.Reset(1, nLimit);
        CXmlScanner::ScanLine(kPlain, line.data(), int(line.size()), &runs);
        EXPECT_TRUE(runs.WasCut());
        const std::string visible = line.substr(0, size_t(nLimit) + 1);
        EXPECT_EQ(ColoursOf(visible, runs), ColoursOf(line, whole).substr(0, visible.size()));
    }
}

// Runs at one position are all kept, in order; of the runs before the
// visible part only the last is kept.
TEST(XmlScanner, KeepsEveryRunThatDoesNotStartBeforeTheLastOne)
{
    using Runs = std::vector<std::pair<int, int>>;
    const auto runsOf = [](const std::string& line, int nFirst, int nLimit) {
        CColourRuns runs;
        runs.Reset(nFirst, nLimit);
        CXmlScanner::ScanLine(kPlain, line.data(), int(line.size()), &runs);
        Runs v;
        for (int i = 0; i < runs.Count(); ++i)
            v.emplace_back(runs[i].nCharPos, runs[i].nColourIndex);
        return v;
    };
    EXPECT_EQ(runsOf("<a>", 0, 3), (Runs{{0, CI_TEXT}, {0, CI_TAG}, {3, CI_TEXT}}));
    EXPECT_EQ(runsOf("<a>xy<b>z", 5, 8), (Runs{{3, CI_TEXT}, {5, CI_TAG}, {8, CI_TEXT}}));
}

TEST(XmlScanner, KeywordsAreWholeWordsOfTheList)
{
    struct Case { const char* word; bool keyword; };
    const Case cases[] = {
        {"xml", true}, {"xm", false}, {"xmlns", false}, {"CDATA", true}, {"encoding", true},
        {"Id", false}, {"DOCTYPE", false}, {"stylesheet", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(CXmlScanner::IsXmlKeyword(c.word, int(std::string(c.word).size())), c.keyword);
    }
}

} // namespace
