/*
 * Parses each text twice, once with a parse hook and once without, and expects the same result and
 * the same handler events from both runs. The hook keeps its own list of what it was told, which
 * is compared with the events written out for each case. The hook has to be told of the parser's
 * creation before the first element, because the line numbers it records come from the locator
 * handed over then.
 */
#include "SaxRecorder.h"

#include "xml/CLibXmlReader.h"
#include "xml/CMemoryInputSource.h"
#include "xml/ISAXLocator.h"
#include "xml/IXmlParseHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down what a hook sees, with the reader's line.
class CHookRecorder : public IXmlParseHook {
public:
    std::vector<std::string> events;

    std::string DocumentUrl() const override { return {}; }
    void OnParserCreated(xmlParserCtxtPtr, const ISAXLocator& locator) override
    {
        // Borrowed, not owned: it is read again at each start tag, so it has to stay valid while
        // elements are reported.
        m_pLocator = &locator;
        events.push_back("created");
    }
    void OnStartElement(xmlParserCtxtPtr, const xmlChar* pszLocalName, const xmlChar*, const xmlChar*, int,
                        const xmlChar**, int nAttributes, int, const xmlChar**) override
    {
        events.push_back("start " + Name(pszLocalName) + " " + std::to_string(nAttributes) + " @"
                         + std::to_string(m_pLocator->getLineNumber()));
    }
    void OnEndElement(xmlParserCtxtPtr, const xmlChar* pszLocalName, const xmlChar*, const xmlChar*) override
    {
        events.push_back("end " + Name(pszLocalName));
    }
    void OnCharacters(xmlParserCtxtPtr, const xmlChar* pch, int nLength) override
    {
        // The text comes with a length and need not end in a zero byte, so the string is built
        // from both.
        const std::string strText(reinterpret_cast<const char*>(pch), static_cast<size_t>(nLength));
        // Pieces made only of blanks and line feeds are left out, so the line breaks between the
        // tags of the cases need no entries.
        if (strText.find_first_not_of(" \n") != std::string::npos)
            events.push_back("text " + strText);
    }
    void OnValidityError(const ISAXLocator&, const xmlError& error) override
    {
        events.push_back(std::string("validity ") + error.message);
    }
    void OnReport(int nLevel, const ISAXLocator& locator, std::string_view) override
    {
        events.push_back("report " + std::to_string(nLevel) + " @" + std::to_string(locator.getLineNumber()));
    }
    void OnParserFinished(xmlParserCtxtPtr, bool bEnded) override
    {
        events.push_back(bEnded ? "finished, ended" : "finished, stopped");
    }

private:
    static std::string Name(const xmlChar* psz) { return reinterpret_cast<const char*>(psz); }
    const ISAXLocator* m_pLocator = nullptr;
};

TEST(ParseHookTest, HookSeesTheElementsTextAndReportsWithoutChangingTheParse)
{
    struct Case {
        const char* pszText;
        bool bWellFormed;
        std::vector<std::string> hookEvents;
    };
    const Case cases[] = {
        {"<r>\n<a x=\"1\">one<![CDATA[two]]></a>\n</r>",
         true,
         {"created", "start r 0 @1", "start a 1 @2", "text one", "text two", "end a", "end r", "finished, ended"}},
        {"<r>\n<a>\n</b>",
         false,
         {"created", "start r 0 @1", "start a 0 @2", "report 3 @3", "finished, stopped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        CSaxRecorder plain;
        CMemoryInputSource plainInput(c.pszText);
        CLibXmlReader plainReader;
        plainReader.putContentHandler(&plain);
        plainReader.putErrorHandler(&plain);
        EXPECT_EQ(plainReader.parse(plainInput), c.bWellFormed);

        // The second run gets a recorder, input and reader of its own, so nothing left from the
        // first can affect the comparison.
        CSaxRecorder hooked;
        CHookRecorder hook;
        CMemoryInputSource input(c.pszText);
        CLibXmlReader reader;
        reader.putContentHandler(&hooked);
        reader.putErrorHandler(&hooked);
        reader.putParseHook(&hook);
        EXPECT_EQ(reader.parse(input), c.bWellFormed);
        EXPECT_EQ(hooked.events, plain.events);
        EXPECT_EQ(hook.events, c.hookEvents);
    }
}

} // namespace
