/*
 * Collects the content and error callbacks of a SAX reader in one list of strings, so their
 * relative order is kept. Element events take their line from the locator stored by
 * putDocumentLocator(), which therefore has to be called before the first element; error events
 * use the locator passed with the call. The error callbacks also answer the reader, which is how a
 * test chooses between stopping at an error and going on.
 */
#pragma once

#include "xml/ISAXAttributes.h"
#include "xml/ISAXContentHandler.h"
#include "xml/ISAXErrorHandler.h"
#include "xml/ISAXLocator.h"

#include <string>
#include <vector>

// Writes down every callback of a reader as one line of text, with the
// locator's line, so that tests compare whole event sequences.
class CSaxRecorder : public ISAXContentHandler, public ISAXErrorHandler {
public:
    std::vector<std::string> events;
    int nErrorResult = 1; // what error() answers: non-zero stops the parse

    void putDocumentLocator(const ISAXLocator* pLocator) override { m_pLocator = pLocator; }
    void startDocument() override { events.push_back("startDocument"); }
    void endDocument() override { events.push_back("endDocument"); }
    void startElement(std::string_view strUri, std::string_view strLocal, std::string_view strQName,
                      const ISAXAttributes& attributes) override
    {
        std::string strEvent = "start " + std::string(strQName) + " " + Line();
        if (!strUri.empty())
            strEvent += " {" + std::string(strUri) + "}" + std::string(strLocal);
        for (int i = 0; i < attributes.getLength(); ++i)
            strEvent += " " + std::string(attributes.getLocalName(i)) + "=" + std::string(attributes.getValue(i));
        events.push_back(strEvent);
    }
    void endElement(std::string_view, std::string_view, std::string_view strQName) override
    {
        events.push_back("end " + std::string(strQName) + " " + Line());
    }
    int error(const ISAXLocator& locator, std::string_view strMessage, int nCode) override
    {
        Record("error", locator, strMessage);
        // Code 0 is answered with 0 whatever nErrorResult holds.
        return nCode ? nErrorResult : 0;
    }
    int fatalError(const ISAXLocator& locator, std::string_view strMessage, int nCode) override
    {
        Record("fatal", locator, strMessage);
        return nCode;
    }
    int ignorableWarning(const ISAXLocator& locator, std::string_view strMessage, int nCode) override
    {
        Record("warning", locator, strMessage);
        return nCode;
    }

private:
    std::string Line() const { return "@" + std::to_string(m_pLocator->getLineNumber()); }
    void Record(const char* pszKind, const ISAXLocator& locator, std::string_view strMessage)
    {
        // Line feeds at the end of the message are dropped so that the event ends with its text;
        // those further in stay.
        std::string strText(strMessage);
        while (!strText.empty() && strText.back() == '\n')
            strText.pop_back();
        events.push_back(std::string(pszKind) + " @" + std::to_string(locator.getLineNumber()) + ":" +
                         std::to_string(locator.getColumnNumber()) + " " + strText);
    }
    // Not owned; it has to stay valid as long as element events arrive.
    const ISAXLocator* m_pLocator = nullptr;
};
