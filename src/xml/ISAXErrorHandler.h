#pragma once

#include <string_view>

class ISAXLocator;

// Receives the problems a reader finds. Each callback gets the reader's
// message (UTF-8) and its error code, and returns a code: 0 asks the reader
// to go on after an error; anything else stops the parse. A fatal error
// always ends the parse, and warnings never do.
class ISAXErrorHandler {
public:
    virtual ~ISAXErrorHandler() = default;
    virtual int error(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) = 0;
    virtual int fatalError(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) = 0;
    virtual int ignorableWarning(const ISAXLocator& locator, std::string_view strMessage, int nErrorCode) = 0;
};
