/*
 * Feeds CLibXmlReader documents that try to pull in outside files or grow without bound, and
 * inspects what reaches the handlers. One CSaxRecorder takes both content and error reports, so
 * its events form a single list in the order they came. The tests search that list by text prefix
 * and therefore depend on the recorder's wording, such as "start name @line".
 */
#include "SaxRecorder.h"

#include "xml/CLibXmlReader.h"
#include "xml/CMemoryInputSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

bool Parse(const std::string& strText, CSaxRecorder& recorder)
{
    CLibXmlReader reader;
    reader.putContentHandler(&recorder);
    reader.putErrorHandler(&recorder);
    CMemoryInputSource input(strText);
    return reader.parse(input);
}

long CountStarts(const CSaxRecorder& recorder, const std::string& strName)
{
    // The blank after the name keeps a search for "a" from counting elements whose names merely
    // begin with it.
    return std::count_if(recorder.events.begin(), recorder.events.end(),
                         [&](const std::string& s) { return s.rfind("start " + strName + " ", 0) == 0; });
}

bool AnyEventContains(const CSaxRecorder& recorder, const std::string& strPart)
{
    return std::any_of(recorder.events.begin(), recorder.events.end(),
                       [&](const std::string& s) { return s.find(strPart) != std::string::npos; });
}

// Files outside the document hold a marker that must never reach the parse.
class SaxReaderSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Write("leak.xml", "<leak/>");
        // The DTD can show itself in two ways: through the entity e, whose text is a leak element,
        // and through a default attribute named leak on root. Either would put "leak" into an
        // event.
        Write("leak.dtd", "<!ENTITY e \"<leak/>\"><!ATTLIST root leak CDATA \"yes\">");
    }
    std::string Url(const char* pszName) const { return "file://" + m_dir.filePath(pszName).toStdString(); }

private:
    void Write(const char* pszName, const char* pszText) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a parse could open it.
        std::ofstream(m_dir.filePath(pszName).toStdString()) << pszText;
    }
    QTemporaryDir m_dir;
};

TEST_F(SaxReaderSafetyTest, ExternalEntitiesAndDtdsAreNeverRead)
{
    // The ways in are an external general entity, an external parameter entity, an external DTD
    // subset and an entity behind a network address.
    const std::string documents[] = {
        "<!DOCTYPE root [<!ENTITY ext SYSTEM \"" + Url("leak.xml") + "\">]>\n<root>&ext;</root>",
        "<!DOCTYPE root [<!ENTITY % pe SYSTEM \"" + Url("leak.dtd") + "\">%pe;]>\n<root>&e;</root>",
        "<!DOCTYPE root SYSTEM \"" + Url("leak.dtd") + "\">\n<root>&e;</root>",
        "<!DOCTYPE root [<!ENTITY ext SYSTEM \"http://127.0.0.1:9/leak.xml\">]>\n<root>&ext;</root>",
    };
    for (const std::string& strText : documents) {
        SCOPED_TRACE(strText);
        CSaxRecorder recorder;
        // The result is left open on purpose of the check below: what counts is the content
        // reported, not whether an unresolved reference fails the parse.
        Parse(strText, recorder);
        // Without this, a parse that stopped before the root would pass the next check for the
        // wrong reason.
        EXPECT_EQ(CountStarts(recorder, "root"), 1);
        EXPECT_FALSE(AnyEventContains(recorder, "leak"));
    }
}

std::string Repeat(const char* pszText, int nTimes)
{
    std::string strText;
    for (int i = 0; i < nTimes; ++i)
        strText += pszText;
    return strText;
}

std::string Laughs(const char* pszLeaf)
{
    std::string strText = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol0 \"" + std::string(pszLeaf) + "\">\n";
    for (int i = 1; i <= 9; ++i) {
        strText += "<!ENTITY lol" + std::to_string(i) + " \"";
        strText += Repeat(("&lol" + std::to_string(i - 1) + ";").c_str(), 10);
        strText += "\">\n";
    }
    return strText + "]>\n<lolz>&lol9;</lolz>\n";
}

TEST_F(SaxReaderSafetyTest, BillionLaughsEndsWithAFatalError)
{
    // The first leaf expands to text only, the second to elements that would each be reported.
    for (const char* pszLeaf : {"lol", "<x/>"}) {
        SCOPED_TRACE(pszLeaf);
        CSaxRecorder recorder;
        EXPECT_FALSE(Parse(Laughs(pszLeaf), recorder));
        ASSERT_FALSE(recorder.events.empty());
        EXPECT_EQ(recorder.events.back().rfind("fatal @14:", 0), 0u) << recorder.events.back();
        // A billion elements would be reported without the expansion limit.
        EXPECT_LT(CountStarts(recorder, "x"), 100000);
    }
}

TEST_F(SaxReaderSafetyTest, ExcessiveInputEndsWithAFatalError)
{
    struct Case {
        const char* pszName;
        std::string strText;
        const char* pszMessage;
    };
    // An empty pszMessage matches any message, because find of an empty string succeeds at
    // position 0; those two cases only require a fatal error.
    const Case cases[] = {
        {"deep nesting", Repeat("<a>", 100000), "Excessive depth in document: 256"},
        {"huge attribute value", "<a v=\"" + std::string(20'000'000, 'x') + "\"/>", ""},
        {"huge name", "<" + std::string(200'000, 'n') + "/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CSaxRecorder recorder;
        EXPECT_FALSE(Parse(c.strText, recorder));
        ASSERT_FALSE(recorder.events.empty());
        EXPECT_EQ(recorder.events.back().rfind("fatal @", 0), 0u) << recorder.events.back();
        EXPECT_NE(recorder.events.back().find(c.pszMessage), std::string::npos) << recorder.events.back();
        // Elements opened before the depth limit may be reported, but no more than the limit
        // allows.
        EXPECT_LE(CountStarts(recorder, "a"), 256);
    }
}

} // namespace
