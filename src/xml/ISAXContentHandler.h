#pragma once

#include <chrono>
#include <string_view>

class ISAXAttributes;
class ISAXLocator;

// Receives the structure of a document from a reader, in document order and
// inside the reader's parse call. Strings are UTF-8 and valid only during
// the callback. Text, comments and processing instructions are not reported:
// nothing in the program looks at them.
class ISAXContentHandler {
public:
    virtual ~ISAXContentHandler() = default;
    virtual void putDocumentLocator(const ISAXLocator* pLocator) = 0;
    virtual void startDocument() = 0;
    virtual void endDocument() = 0;
    virtual void startElement(std::string_view strNamespaceUri, std::string_view strLocalName,
                              std::string_view strQName, const ISAXAttributes& attributes) = 0;
    virtual void endElement(std::string_view strNamespaceUri, std::string_view strLocalName,
                            std::string_view strQName) = 0;
    // The parse is over, however it ended: a handler that does its work
    // apart finishes it here (the reader calls it after the last event).
    virtual void endParse() {}
    // After the last event of a parse that read the whole text: waits at
    // most this long for a handler that works apart to catch up; true once
    // it has. The reader gives the event loop its turns in between.
    virtual bool waitForEvents(std::chrono::milliseconds /*wait*/) { return true; }
};
