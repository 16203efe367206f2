/*
 * Checks CTagScan on texts held in a CTextBuffer: the tag at a caret, the partner of that tag, and
 * the innermost element open at a position. MarkedText turns a string with marks into the buffer
 * and the points to ask for and to expect, so each case reads as one line. TagAt fills a TAGNAME
 * that PartnerOf then takes, so the tests go on to the partner only after a tag was found. Large
 * texts then test the limit on bytes read, the progress reports and cancelling.
 */
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "xml/CTagScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text whose '@' marks a position and whose '#' marks the '<' of the tag
// expected there; both are taken out. Lines are separated by "\n".
struct MarkedText {
    // Marks take no room, so each gives the position of the next character kept. "<a@>x#</a>"
    // becomes "<a>x</a>" with ptAt at column 2 and ptExpected at column 4. Columns count bytes, so
    // a two-byte UTF-8 character moves them by 2.
    explicit MarkedText(const std::string& strMarked)
    {
        std::string strText;
        CPoint pos;
        for (char ch : strMarked) {
            if (ch == '@') {
                ptAt = pos;
            } else if (ch == '#') {
                ptExpected = pos;
                bExpected = true;
            } else if (ch == '\n') {
                // The break goes in as the buffer's CRLF but adds nothing to the column; the next
                // character starts a new line at 0.
                strText += "\r\n";
                pos = CPoint(0, pos.y + 1);
            } else {
                strText += ch;
                ++pos.x;
            }
        }
        buffer.CreateEmpty(LINEEND_CRLF);
        int nLine, nChar;
        // The position it gives back isn't needed here.
        buffer.InsertNoUndo(nullptr, 0, 0, strText.c_str(), nLine, nChar);
    }

    CTextBuffer buffer;
    CPoint ptAt;
    CPoint ptExpected;
    // Needed beside the point, since a '#' at the very start, as in "#<a>x</a@>", gives a point
    // that looks like an unset one.
    bool bExpected = false;
};

struct PartnerCase {
    const char* what;
    const char* text; // '@' the caret, '#' the partner's '<', none when there is none
};

// A partner must be found exactly where the text has a '#'. If one is found, it must have the same
// name and lead back to the first tag, so each case tests the scan in both directions.
void ExpectPartner(const PartnerCase& c)
{
    SCOPED_TRACE(c.what);
    const MarkedText text(c.text);
    CTagScan scan(text.buffer);
    TAGNAME tag, partner;
    const CTagScan::RESULT result = scan.TagAt(text.ptAt, tag);
    if (result == CTagScan::FOUND && scan.PartnerOf(tag, partner) == CTagScan::FOUND) {
        EXPECT_TRUE(text.bExpected) << "found one at " << partner.ptOpen.x << "," << partner.ptOpen.y;
        EXPECT_EQ(partner.ptOpen, text.ptExpected);
        EXPECT_EQ(scan.NameOf(partner), scan.NameOf(tag));
        // And back again.
        TAGNAME back;
        EXPECT_EQ(scan.PartnerOf(partner, back), CTagScan::FOUND);
        EXPECT_EQ(back, tag);
    } else {
        EXPECT_FALSE(text.bExpected);
        // Here result is still what TagAt returned, so this says that the search for the tag
        // itself did not give up. If PartnerOf failed, it is FOUND.
        EXPECT_NE(result, CTagScan::GAVE_UP);
    }
}

TEST(TagScan, TheTagAtTheCaretPairsWithTheOneAtItsDepth)
{
    // A partner needs both the right depth and the right name. In "<a@><a><a></a></a>#</a>" the
    // end tags at columns 9 and 13 belong to the inner elements, and the one at 17 is expected. In
    // "<a@><b></a>" the end tag meets the open b, so there is no partner.
    const PartnerCase cases[] = {
        {"a start tag", "<a@>x#</a>"},
        {"an end tag", "#<a>x</a@>"},
        {"the caret at the name's start", "<@a>x#</a>"},
        {"the caret just after </", "#<a>x</@a>"},
        {"children of the same name", "<a@><a><a></a></a>#</a>"},
        {"children that close themselves", "<a@><a/><b x='1'/>#</a>"},
        {"names with colons, dashes, points and UTF-8", "<x:a-b.\xC3\xA9@>#</x:a-b.\xC3\xA9>"},
        {"tags across lines", "<a@\n  t='1'\n>\ntext\n#</a\n>"},
        {"from an end tag across lines", "#<a\n  t='1'\n>\ntext\n</a@\n>"},
        {"attribute values holding > and /", "<a@ t=\"x>y\" u='/'>z<b v='/>'/>#</a>"},
        {"from an end tag over values holding >", "#<a t='>'>x<b u=\">\">y</b></a@>"},
        {"a > and an apostrophe in the text", "#<p>it's > that</p@>"},
        {"a comment holding tags", "<a@><!-- </a> <b> -->#</a>"},
        {"a comment holding tags, seen from the end", "#<a><!-- <a> </b> --></a@>"},
        {"a comment holding a tag that closes it", "#<a><!-- x<b --></a@>"},
        {"a CDATA section holding tags", "<a@><![CDATA[</a><b>]]>#</a>"},
        {"a CDATA section seen from the end", "#<a><![CDATA[<a>]]></a@>"},
        {"a processing instruction holding tags", "<a@><?pi </a> ?>#</a>"},
        {"a processing instruction seen from the end", "#<a><?pi <a> ?></a@>"},
        {"a declaration before the root",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n<!ENTITY e \"</a>\">\n]>\n<a@>#</a>"},
        {"a self-closing tag has no partner", "<a@/></a>"},
        {"unbalanced text", "<a@><b></a>"},
        {"another name at its depth", "<a@></b>"},
        {"an end tag with no start", "x</a@>"},
        {"an end tag whose start has another name", "<b></a@>"},
        {"an unclosed start tag stops at the next <", "<a@ t='1\n<b></b></a>"},
        {"a tag inside a comment is no tag", "<!-- <a@> --></a>"},
        {"a tag inside a CDATA section is no tag", "<![CDATA[<a@>]]></a>"},
        {"a tag inside a processing instruction is no tag", "<?p <a@> ?></a>"},
        {"a tag in the declaration's subset is no tag", "<!DOCTYPE r [<!ENTITY e \"<a@>\">]><r><a></a></r>"},
        {"the declaration's subset seen from the end", "<!DOCTYPE r [<!ENTITY e \"<a>\">]>\n<r></a@></r>"},
        {"the caret in text", "<a>te@xt</a>"},
        {"the caret on an attribute", "<a hr@ef='1'></a>"},
        {"the caret before the <", "@<a></a>"},
        {"a comment's opener", "<!@-- x --><a></a>"},
    };
    for (const PartnerCase& c : cases)
        ExpectPartner(c);
}

// A caret on a tag of a 100 MB line costs a look at the tag's neighbours,
// and a partner far along the line is found, or given up on past the bound.
TEST(TagScan, APartnerFarAlongAVeryLongLineIsFoundOrGivenUpOnPastTheBound)
{
    // Each repeated piece closes what it opens and hides an "</a>" in a comment and in a CDATA
    // section, so a scan that took either for a tag would stop far too early. The line grows just
    // past 8 MB.
    std::string strLine = "<r><a>";
    while (strLine.size() < (8u << 20))
        strLine += "<b t='>'>x</b><!-- </a> --><![CDATA[</a>]]>";
    strLine += "</a></r>";
    const MarkedText text(strLine);
    const CPoint ptStart(3, 0); // "<a>"
    // The line ends with "</a></r>", 8 bytes, so this is the '<' of "</a>".
    const CPoint ptEnd(int(strLine.size()) - 8, 0); // "</a>"

    struct Case {
        const char* what;
        CPoint caret;
        uint64_t nBound;
        CTagScan::RESULT expected;
        CPoint partner;
    };
    // The caret is put on the name, one byte past "<" or two past "</". The bound of 1 << 20 is
    // about an eighth of the line, so the partner lies well out of reach from either end.
    const Case cases[] = {
        {"forward, unbounded", CPoint(ptStart.x + 1, 0), CTagScan::kNoBound, CTagScan::FOUND, ptEnd},
        {"backward, unbounded", CPoint(ptEnd.x + 2, 0), CTagScan::kNoBound, CTagScan::FOUND, ptStart},
        {"forward, bounded", CPoint(ptStart.x + 1, 0), 1 << 20, CTagScan::GAVE_UP, {}},
        {"backward, bounded", CPoint(ptEnd.x + 2, 0), 1 << 20, CTagScan::GAVE_UP, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTagScan scan(text.buffer, c.nBound);
        TAGNAME tag, partner;
        ASSERT_EQ(scan.TagAt(c.caret, tag), CTagScan::FOUND);
        EXPECT_EQ(scan.PartnerOf(tag, partner), c.expected);
        // Giving up must also come in time: with this bound, at most 2097216 bytes may have been
        // read, about a quarter of the line.
        if (c.expected == CTagScan::FOUND)
            EXPECT_EQ(partner.ptOpen, c.partner);
        else
            EXPECT_LE(scan.BytesRead(), 2 * c.nBound + 64);
    }
}

// Line breaks count as bytes read: empty lines do not take a scan past its
// bound.
TEST(TagScan, TheBoundHoldsOverEmptyLines)
{
    // The two tags have only 7 bytes between them, so it is the 3000000 line breaks alone that
    // take the scan past its bound of 1048576. The second caret stands on the last line, just
    // after "</".
    const MarkedText text("<a>" + std::string(3000000, '\n') + "</a>");
    for (CPoint caret : {CPoint(1, 0), CPoint(2, 3000000)}) {
        CTagScan scan(text.buffer, 1 << 20);
        TAGNAME tag, partner;
        ASSERT_EQ(scan.TagAt(caret, tag), CTagScan::FOUND);
        EXPECT_EQ(scan.PartnerOf(tag, partner), CTagScan::GAVE_UP);
        EXPECT_LE(scan.BytesRead(), 4u << 20);
    }
}

TEST(TagScan, ProgressHearsOfALongScanAndCanCancelIt)
{
    std::string strText = "<a>";
    for (int i = 0; i < 200000; ++i)
        strText += "\n<b>text</b>";
    strText += "\n</a>";
    const MarkedText text(strText);
    int nReports = 0;
    uint64_t nLastDone = 0, nTotal = 0;
    // Each report must show more done than the one before, and the first more than 0. The first
    // returns true and the scan goes on; the second returns false, which cancels it.
    CTagScan scan(text.buffer, CTagScan::kNoBound, [&](uint64_t nDone, uint64_t nOf) {
        EXPECT_GT(nDone, nLastDone);
        nLastDone = nDone;
        nTotal = nOf;
        return ++nReports < 2;
    });
    TAGNAME tag, partner;
    ASSERT_EQ(scan.TagAt(CPoint(1, 0), tag), CTagScan::FOUND);
    EXPECT_EQ(scan.PartnerOf(tag, partner), CTagScan::CANCELLED);
    // A count of exactly 2 shows that nothing is reported after the cancel.
    EXPECT_EQ(nReports, 2);
    // The total counts one byte for each line's break, the last line's included: 2200007 bytes of
    // text and 200002 lines make 2400009, one more than the string with its 200001 line feeds.
    EXPECT_EQ(nTotal, strText.size() + 1);
}

// Closing a tag: the innermost element still open where "</" is typed.
TEST(TagScan, TheInnermostOpenElementIsTheFirstStartTagNoEndTagCloses)
{
    struct Case {
        const char* what;
        const char* text; // '@' where "</" goes, '#' the open element's '<'
    };
    // In "#<a><b>x</b><c/>@" the caret is at column 15; b is closed and c closes itself, so a at
    // column 0 is left. In an unfinished comment or CDATA section nothing is expected even though
    // a is open, since "</" typed there would be plain text.
    const Case cases[] = {
        {"the parent", "#<a>text@"},
        {"past closed children", "#<a><b>x</b><c/>@"},
        {"past children on lines of their own", "<r>\n  #<a t='1'>\n    <b>x</b>\n    @"},
        {"past a comment holding a start tag", "#<a><!-- <b> -->@"},
        {"past a CDATA section holding a start tag", "#<a><![CDATA[<b>]]>@"},
        {"past a value holding >", "#<a t='>'>@"},
        {"after the prolog", "<?xml version='1.0'?>\n<!DOCTYPE r>\n#<r>@"},
        {"nothing open in a comment", "<a><!-- x @"},
        {"nothing open in a CDATA section", "<a><![CDATA[ x @"},
        {"nothing open after the root", "<a></a>@"},
        {"nothing open in an empty text", "@"},
        {"nothing open after the declaration alone", "<!DOCTYPE r [<!ENTITY e \"<b>\">]>@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarkedText text(c.text);
        CTagScan scan(text.buffer);
        TAGNAME element;
        // Any other result counts as nothing open, and is right only where the text has no '#'.
        if (scan.OpenElementBefore(text.ptAt, element) == CTagScan::FOUND) {
            EXPECT_TRUE(text.bExpected);
            EXPECT_EQ(element.ptOpen, text.ptExpected);
            EXPECT_FALSE(element.bEndTag);
        } else {
            EXPECT_FALSE(text.bExpected);
        }
    }
}

} // namespace
