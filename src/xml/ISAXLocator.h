#pragma once

// Where the reader stands in the text while it reports an event: 1-based
// line and column.
class ISAXLocator {
public:
    virtual ~ISAXLocator() = default;
    virtual int getLineNumber() const = 0;
    virtual int getColumnNumber() const = 0;
};
