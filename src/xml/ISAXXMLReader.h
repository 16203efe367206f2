#pragma once

class ISAXContentHandler;
class ISAXErrorHandler;
class ISAXInputSource;
class IXmlParseHook;

// An XML reader that reports a document to its handlers synchronously,
// inside parse(). Handlers are used, not owned.
class ISAXXMLReader {
public:
    virtual ~ISAXXMLReader() = default;
    virtual void putContentHandler(ISAXContentHandler* pHandler) = 0;
    virtual void putErrorHandler(ISAXErrorHandler* pHandler) = 0;
    // A hook that rides along the next parses (null: none).
    virtual void putParseHook(IXmlParseHook* pHook) = 0;
    // True when the whole text was read without an error or a fatal error.
    virtual bool parse(ISAXInputSource& input) = 0;
};
