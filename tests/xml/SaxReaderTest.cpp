/*
 * Feeds small XML texts to CLibXmlReader and compares what its callbacks report, kept as strings
 * in the order they came, with what is expected. One CSaxRecorder serves as both content and error
 * handler, so elements, warnings and errors share a list whose order is tested too. The Parse
 * helpers take a text in memory or an input source; tests that need the reader itself set it up on
 * their own. CPiecewiseSource cuts a text into small reads, which must not change the reports.
 * Further tests damage texts, break their encoding, throw from a callback and let the handler lag
 * behind the parse.
 */
#include "SaxRecorder.h"

#include "xml/CLibXmlReader.h"
#include "xml/CMemoryInputSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>

namespace {

using Events = std::vector<std::string>;

// Hands the text over in pieces of a given size, to move chunk boundaries
// through every tag.
class CPiecewiseSource : public ISAXInputSource {
public:
    // Only a view of the text is kept, so the string passed in must outlive the source. A piece
    // size of 0 would make the first read return nothing, as at the end of the text.
    CPiecewiseSource(std::string_view strText, size_t nPiece) : m_strRest(strText), m_nPiece(nPiece) {}
    // The smallest of the caller's room, the piece size and what is left decides the count. With
    // pieces of 7 and a text of 10 bytes, and room enough, the reads give 7, 3 and then 0 each
    // time.
    size_t Read(char* pBuffer, size_t nMax) override
    {
        const size_t nCount = std::min({nMax, m_nPiece, m_strRest.size()});
        std::memcpy(pBuffer, m_strRest.data(), nCount);
        m_strRest.remove_prefix(nCount);
        return nCount;
    }

private:
    std::string_view m_strRest;
    size_t m_nPiece;
};

// Each call makes a new reader, so no state passes from one text to the next. The recorder takes
// both handler roles, which puts an error at its true place among the element events.
bool Parse(ISAXInputSource& input, CSaxRecorder& recorder)
{
    CLibXmlReader reader;
    reader.putContentHandler(&recorder);
    reader.putErrorHandler(&recorder);
    return reader.parse(input);
}

// Takes literals and strings alike. A literal that comes as a plain pointer ends at its first zero
// byte, so texts with zero bytes have to come as a std::string.
bool Parse(std::string_view strText, CSaxRecorder& recorder)
{
    CMemoryInputSource input(strText);
    return Parse(input, recorder);
}

struct ReaderCase {
    const char* pszName;
    const char* pszText;
    bool bResult;
    Events events;
};

const ReaderCase readerCases[] = {
    {"tags report the line where they stand",
     "<?xml version=\"1.0\"?>\n<root>\n<a>text</a>\n<b>\n<c/>\n</b>\n<!-- c -->\n</root>\n",
     true,
     {"startDocument", "start root @2", "start a @3", "end a @3", "start b @4", "start c @5", "end c @5",
      "end b @6", "end root @8", "endDocument"}},
    {"a tag spread over lines reports the line of its '<'",
     "<root\n  id=\"1\"\n  x=\"a\nb\"\n>\n</root\n>",
     true,
     {"startDocument", "start root @1 id=1 x=a b", "end root @6", "endDocument"}},
    {"names come with their namespace and local part",
     "<p:item xmlns:p=\"urn:x\" p:k=\"v\" xml:lang=\"en\"/>",
     true,
     {"startDocument", "start p:item @1 {urn:x}item k=v lang=en", "end p:item @1", "endDocument"}},
    {"attribute values arrive with every reference replaced",
     "<!DOCTYPE r [<!ENTITY ent \"E&amp;F\">]>\n<r a=\"x&amp;y&lt;&#65;&ent;&quot;\" b='&#x263A;'/>",
     true,
     {"startDocument", "start r @2 a=x&y<AE&F\" b=\xE2\x98\xBA", "end r @2", "endDocument"}},
    {"elements of an entity report the line of the reference",
     "<!DOCTYPE r [\n<!ENTITY in '<in\n/>'>\n]>\n<r>\n&in;&in;</r>",
     true,
     {"startDocument", "start r @5", "start in @6", "end in @6", "start in @6", "end in @6", "end r @6",
      "endDocument"}},
    {"a mismatched end tag is the last thing reported",
     "<a>\n<b>\n</c>\n</a>\n",
     false,
     {"startDocument", "start a @1", "start b @2", "fatal @3:5 Opening and ending tag mismatch: b line 2 and c"}},
    {"an empty text is an empty document at line 1",
     "",
     false,
     {"startDocument", "fatal @1:1 Document is empty"}},
    {"only the first fatal error is reported",
     "<a>\n<b></a>\n<<<<\n",
     false,
     {"startDocument", "start a @1", "start b @2", "fatal @2:8 Opening and ending tag mismatch: b line 2 and a"}},
    {"a warning does not stop the parse",
     "<r xmlns=\"rel\">\n</r>",
     true,
     {"startDocument", "warning @1:15 xmlns: URI rel is not absolute", "start r @1 {rel}r", "end r @2",
      "endDocument"}},
    {"an error stops the parse when the handler says so",
     "<r>\n<p:a/>\n<b/>\n</r>",
     false,
     {"startDocument", "start r @1", "error @2:5 Namespace prefix p on a is not defined"}},
};

// The lists are compared whole, so an event too many, one missing or two swapped fails the case
// just as a wrong line does.
TEST(SaxReaderTest, ReportsDocumentsInOrder)
{
    for (const ReaderCase& c : readerCases) {
        SCOPED_TRACE(c.pszName);
        CSaxRecorder recorder;
        EXPECT_EQ(Parse(c.pszText, recorder), c.bResult);
        EXPECT_EQ(recorder.events, c.events);
    }
}

// An entity no declaration read so far names is a fault of the document
// only where no declaration could be unread: no DTD, an internal subset
// alone, or standalone="yes". Otherwise the DTD not read may declare it.
TEST(SaxReaderTest, UndeclaredEntityStopsOnlyWhereNoUnreadDtdCanDeclareIt)
{
    const std::string strExternal = "<!DOCTYPE r SYSTEM \"r.dtd\">\n";
    const std::string strBody = "<r>\n<a>x&nbsp;y</a><b c=\"&copy;\"/>\n</r>";
    // Columns point just behind the reference: in `<a>x&nbsp;` the entity fills columns 5 to 10,
    // so the report says 11. The warning for copy comes before "start b", because the attributes
    // are read before the element is reported, and the value arrives empty.
    const Events goesOn = {"startDocument", "start r @2", "start a @3", "warning @3:11 Entity 'nbsp' not defined",
                           "end a @3", "warning @3:28 Entity 'copy' not defined", "start b @3 c=", "end b @3",
                           "end r @4", "endDocument"};
    // No end events follow the fatal one, although r and a are still open.
    const Events stops = {"startDocument", "start r @2", "start a @3", "fatal @3:11 Entity 'nbsp' not defined"};
    // The declared entities show that the check looks inside replacement texts as well: nbsp is
    // declared, but its text names sp, so the message is about sp at the place where nbsp was
    // used. Where copy is declared, its value arrives as the two UTF-8 bytes of the character.
    const struct {
        const char* pszName;
        std::string strProlog;
        bool bResult;
        Events events;
    } cases[] = {
        {"no DTD",
         "<?xml version=\"1.0\"?>\n",
         false,
         stops},
        {"an internal subset only",
         "<!DOCTYPE r [<!ELEMENT r ANY>]>\n",
         false,
         stops},
        {"an external subset", strExternal, true, goesOn},
        {"an external subset, standalone",
         "<?xml version=\"1.0\" standalone=\"yes\"?>" + strExternal,
         false,
         stops},
        {"a declared entity naming an undeclared one",
         "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY nbsp \"&#160;&sp;\"><!ENTITY copy \"&#169;\">]>\n",
         true,
         {"startDocument", "start r @2", "start a @3", "warning @3:11 Entity 'sp' not defined", "end a @3",
          "start b @3 c=\xC2\xA9", "end b @3", "end r @4", "endDocument"}},
        {"a declared entity naming an undeclared one, standalone",
         "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY nbsp \"&#160;&sp;\">]>\n",
         false,
         {"startDocument", "start r @2", "start a @3", "fatal @3:11 Entity 'sp' not defined"}},
        {"a parameter-entity reference",
         "<!DOCTYPE r [<!ENTITY % p SYSTEM \"p.ent\"> %p;]>\n",
         true,
         goesOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CSaxRecorder recorder;
        EXPECT_EQ(Parse(c.strProlog + strBody, recorder), c.bResult);
        EXPECT_EQ(recorder.events, c.events);
    }
}

// A read may give the event loop a turn, which would show the report while
// the caller of the parse has not finished.
TEST(SaxReaderTest, StoppedParseReadsNothingMore)
{
    // Notes each read in the same list as the events, so the list shows whether one happens after
    // the fatal report. The bad end tag lies within the first 16 bytes, while the whole text of
    // 1009 bytes would take 64 reads.
    class CNotedReads : public CPiecewiseSource {
    public:
        CNotedReads(std::string_view strText, CSaxRecorder& recorder)
            : CPiecewiseSource(strText, 16), m_recorder(recorder)
        {
        }
        size_t Read(char* pBuffer, size_t nMax) override
        {
            // Noted before the bytes are handed over, so "read" stands ahead of the events that
            // those bytes cause.
            m_recorder.events.push_back("read");
            return CPiecewiseSource::Read(pBuffer, nMax);
        }

    private:
        CSaxRecorder& m_recorder;
    };
    const std::string strText = "<a>\n</b>\n" + std::string(1000, ' ');
    CSaxRecorder recorder;
    CNotedReads input(strText, recorder);
    EXPECT_FALSE(Parse(input, recorder));
    // The document's start is reported before the first read, and a single read is enough to reach
    // the mismatch.
    const Events expected = {"startDocument", "read", "start a @1",
                             "fatal @2:5 Opening and ending tag mismatch: a line 1 and b"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(SaxReaderTest, ErrorLetPassContinuesButFails)
{
    CSaxRecorder recorder;
    // A result of 0 from the error callback lets the parse go on to endDocument. The parse still
    // returns false, so a caller can't take the text for well-formed. The undeclared prefix stays
    // in the reported name, p:a.
    recorder.nErrorResult = 0;
    EXPECT_FALSE(Parse("<r>\n<p:a/>\n<b/>\n</r>", recorder));
    const Events expected = {"startDocument", "start r @1", "error @2:5 Namespace prefix p on a is not defined",
                             "start p:a @2", "end p:a @2", "start b @3", "end b @3", "end r @4", "endDocument"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(SaxReaderTest, ChunkBoundariesDoNotMoveLines)
{
    std::string strText = "<?xml version=\"1.0\"?>\n<root xmlns:m=\"urn:m\">\n";
    for (int i = 0; i < 40; ++i)
        strText += "  <m:entry\n     id=\"" + std::to_string(i) + "\"\n     name=\"n&amp;m\">t</m:entry><x/>\n";
    strText += "</root>\n";
    CSaxRecorder whole;
    ASSERT_TRUE(Parse(strText, whole));
    // Pieces of one byte put a boundary between all neighbouring bytes; the larger sizes drift
    // through the tags, since the entries don't repeat at a multiple of them.
    for (size_t nPiece : {1, 2, 3, 7, 64, 1000}) {
        SCOPED_TRACE(nPiece);
        CSaxRecorder pieces;
        CPiecewiseSource input(strText, nPiece);
        EXPECT_TRUE(Parse(input, pieces));
        EXPECT_EQ(pieces.events, whole.events);
    }
}

// Damaged documents, fed in small pieces: the events still nest, nothing is
// reported after a fatal error, and the result says whether one came.
TEST(SaxReaderTest, DamagedDocumentsStillGiveConsistentReports)
{
    const std::string strValid =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"<x a='1'/>\">]>\n<r xmlns:p=\"urn:p\">\n"
        "  <p:a id=\"1\"\n     name='n&amp;'>text &e; <![CDATA[<raw>]]></p:a><!-- c -->\n  <b/><?pi x?>\n</r>\n";
    // The fixed seed and the engine's standard sequence give the same damaged texts on every run,
    // so a failure can be repeated.
    std::mt19937 rng(4);
    // The literal is split after \xc3 because the 'a' that follows would otherwise be read as
    // another hex digit. It also holds a zero byte, so its length comes from sizeof, less the
    // closing zero, and not from strlen.
    const char damage[] = "<>/&;'\"=\n\r\t\0\xff\xc3" "ax:!?[]-";
    for (int nCase = 0; nCase < 400; ++nCase) {
        std::string strText = strValid;
        // One to four edits, by nCase % 4. Each removes at most 3 bytes, so the text never gets
        // empty and the modulo by its size holds.
        for (int nEdit = 0; nEdit <= nCase % 4; ++nEdit) {
            const size_t nAt = rng() % strText.size();
            const char ch = damage[rng() % (sizeof(damage) - 1)];
            switch (rng() % 3) {
            // Near the end of the text, erase takes only the bytes that are there.
            case 0: strText.erase(nAt, 1 + rng() % 3); break;
            case 1: strText.insert(nAt, 1, ch); break;
            default: strText[nAt] = ch; break;
            }
        }
        SCOPED_TRACE(strText);
        CSaxRecorder recorder;
        // Even cases return 0 and let errors pass, odd ones return 1, so both ways on from an
        // error meet damaged input.
        recorder.nErrorResult = nCase % 2;
        CLibXmlReader reader;
        reader.putContentHandler(&recorder);
        reader.putErrorHandler(&recorder);
        CPiecewiseSource input(strText, 1 + nCase % 5);
        const bool bResult = reader.parse(input);

        // The elements started but not ended so far; each end event must match the last of them.
        std::vector<std::string> open;
        bool bFailed = false;
        bool bFatal = false;
        for (const std::string& strEvent : recorder.events) {
            EXPECT_FALSE(bFatal) << "reported after a fatal error: " << strEvent;
            // The name lies between the first space and " @": "end p:a @4" gives "p:a". For events
            // of another form the result is of no use, but it is read only for starts and ends.
            const std::string strName = strEvent.substr(strEvent.find(' ') + 1, strEvent.find(" @") - strEvent.find(' ') - 1);
            // The space in the prefix keeps "startDocument" out, and "endDocument" below in the
            // same way.
            if (strEvent.rfind("start ", 0) == 0)
                open.push_back(strName);
            if (strEvent.rfind("end ", 0) == 0) {
                // Stops the test here, since back() and pop_back() on an empty vector are
                // undefined.
                ASSERT_FALSE(open.empty());
                EXPECT_EQ(open.back(), strName);
                open.pop_back();
            }
            // Warnings don't count as failure. bFatal is set after the check at the top of the
            // loop, so the fatal event itself passes and whatever follows it fails.
            bFailed = bFailed || strEvent.rfind("error", 0) == 0 || strEvent.rfind("fatal", 0) == 0;
            bFatal = bFatal || strEvent.rfind("fatal", 0) == 0;
        }
        EXPECT_EQ(bResult, !bFailed);
        EXPECT_EQ(recorder.events.front(), "startDocument");
        // Asked only of a good parse: a failed one may end with its fatal report or, where errors
        // were let pass, with endDocument as well.
        if (bResult) {
            EXPECT_EQ(recorder.events.back(), "endDocument");
        }
    }
}

// Puts a zero byte after each character, which is right for ASCII alone: "<r" becomes 3C 00 72 00.
// The byte order mark is left to the caller.
std::string Utf16Le(std::string_view strAscii)
{
    std::string strOut;
    for (char ch : strAscii)
        strOut.append({ch, '\0'});
    return strOut;
}

// libxml2 stops on bytes that its encoding cannot convert without calling
// the error handler; the parse must still fail, with one fatal report at
// the place it stopped, and the tree must end there.
TEST(SaxReaderTest, BytesTheEncodingLacksFailTheParse)
{
    const std::string strTisHead = "<?xml version=\"1.0\" encoding=\"TIS-620\"?>\n<r>\n<a>\xC1\xD2</a>\n";
    std::string strLongTis = strTisHead;
    for (int i = 0; i < 5000; ++i)
        strLongTis += "<a>\xC1\xD2 line</a>\n";
    // pszLastStart is the event right before the fatal one, and so the last thing that was read
    // whole. The surrogate's two bytes need an explicit length, as the first of them is zero.
    const struct {
        const char* pszName;
        std::string strText;
        int nLine;
        const char* pszLastStart;
    } cases[] = {
        {"TIS-620 lacks 0xDB and 0xDC", strTisHead + "<b>x\xDB\xDCy</b>\n</r>\n", 4, "start b @4"},
        {"a lone UTF-16 surrogate", "\xFF\xFE" + Utf16Le("<r>\n<a/>\n<b>") + std::string("\x00\xD8", 2) + Utf16Le("x</b>\n</r>\n"), 3,
         "start b @3"},
        {"Big5 lacks 0xFF 0xFF", "<?xml version=\"1.0\" encoding=\"Big5\"?>\n<r>\n<a>\xFF\xFF</a></r>\n", 3, "start a @3"},
        {"a bad byte past the first chunks", strLongTis + "<b>\xFC</b>\n</r>\n", 5004, "start b @5004"},
        {"a bad byte in the first tag", "<?xml version=\"1.0\" encoding=\"TIS-620\"?>\n<r\xFE/>", 2, "startDocument"},
    };
    for (const auto& c : cases) {
        // The large size leaves the split to the reader's own requests; 7 bytes also cut through
        // two-byte characters, which must not be taken for bad ones.
        for (size_t nPiece : {size_t(1) << 20, size_t(7)}) {
            SCOPED_TRACE(testing::Message() << c.pszName << ", pieces of " << nPiece);
            CSaxRecorder recorder;
            CLibXmlReader reader;
            reader.putContentHandler(&recorder);
            reader.putErrorHandler(&recorder);
            CPiecewiseSource input(c.strText, nPiece);
            EXPECT_FALSE(reader.parse(input));
            ASSERT_GE(recorder.events.size(), 2u);
            const std::string& strFatal = recorder.events.back();
            // Finding the prefix at position 0 means the event starts with it. The column is left
            // open; only the line is fixed.
            EXPECT_EQ(strFatal.rfind("fatal @" + std::to_string(c.nLine) + ":", 0), 0u) << strFatal;
            EXPECT_NE(strFatal.find("input conversion failed"), std::string::npos) << strFatal;
            EXPECT_EQ(recorder.events[recorder.events.size() - 2], c.pszLastStart);
        }
    }
}

TEST(SaxReaderTest, HandlerExceptionStopsParseAndReachesCaller)
{
    struct CThrowing : CSaxRecorder {
        // Throws before it notes the element, so "b" never gets into the list, and notes the
        // others by local name only.
        void startElement(std::string_view, std::string_view strLocal, std::string_view,
                          const ISAXAttributes&) override
        {
            if (strLocal == "b")
                throw std::bad_alloc();
            events.push_back(std::string(strLocal));
        }
    } recorder;
    EXPECT_THROW(Parse("<a><b/><c/></a>", recorder), std::bad_alloc);
    EXPECT_EQ(recorder.events, (Events{"startDocument", "a"}));
    // libxml2 reads an entity's elements with a parser of its own.
    recorder.events.clear();
    // The exception has to stop the entity's parser and the outer one: neither y and z after the
    // reference's b nor c after the reference may show up.
    EXPECT_THROW(Parse("<!DOCTYPE a [<!ENTITY e '<x/><b/><y/><z/>'>]><a>&e;<c/></a>", recorder), std::bad_alloc);
    EXPECT_EQ(recorder.events, (Events{"startDocument", "a", "x", "end x @1"}));
}

// A handler that works apart is waited for after the last event of a text
// read whole, with reads of nothing between the waits, which give a paced
// input's step its turn; after an error it is not, and its end comes last.
TEST(SaxReaderTest, AHandlerWorkingApartIsWaitedForBetweenTurnsOfTheInput)
{
    struct CBehind : CSaxRecorder {
        int nWaitsLeft = 3;
        // With 3 waits left the results are false, false, false and true, so the handler is waited
        // for four times, with three turns of the input in between.
        bool waitForEvents(std::chrono::milliseconds) override
        {
            events.push_back("wait");
            return --nWaitsLeft < 0;
        }
        void endParse() override { events.push_back("endParse"); }
    };
    struct CTurns : CMemoryInputSource {
        using CMemoryInputSource::CMemoryInputSource;
        // A read with no room asks for no bytes; only those are counted as turns.
        size_t Read(char* pBuffer, size_t nMax) override
        {
            nTurns += nMax == 0 ? 1 : 0;
            return CMemoryInputSource::Read(pBuffer, nMax);
        }
        int nTurns = 0;
    };
    const struct {
        const char* pszText;
        int nTurns;
        Events tail;
    } cases[] = {
        {"<a><b/></a>", 3, {"end a @1", "endDocument", "wait", "wait", "wait", "wait", "endParse"}},
        {"<a><b></a>", 0, {"start b @1", "fatal @1:11 Opening and ending tag mismatch: b line 1 and a", "endParse"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        CBehind handler;
        CTurns input(c.pszText);
        Parse(input, handler);
        EXPECT_EQ(input.nTurns, c.nTurns);
        // Guards the iterator arithmetic below, which would otherwise reach back before the first
        // event.
        ASSERT_GE(handler.events.size(), c.tail.size());
        EXPECT_EQ(Events(handler.events.end() - static_cast<long>(c.tail.size()), handler.events.end()), c.tail);
    }
}

} // namespace
