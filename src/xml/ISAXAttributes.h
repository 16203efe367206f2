#pragma once

#include <string_view>

// The attributes of one start tag, in document order. Names and values are
// UTF-8 and stay valid only during the callback that received them.
class ISAXAttributes {
public:
    virtual ~ISAXAttributes() = default;
    virtual int getLength() const = 0;
    virtual std::string_view getLocalName(int nIndex) const = 0;
    virtual std::string_view getValue(int nIndex) const = 0;
};
