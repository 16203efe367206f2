#pragma once

#include <string>
#include <utility>

enum class XPathStatus { Nodes, Scalar, Error, Cancelled };

// How a query ended; an error has one line for the user and, for a fault
// in the query itself, the 0-based offset in the query where it lies.
struct XPATHOUTCOME {
    XPathStatus status = XPathStatus::Error;
    std::string strMessage;
    int nErrorOffset = -1;
};

inline XPATHOUTCOME XPathError(std::string strMessage, int nOffset = -1)
{
    return {XPathStatus::Error, std::move(strMessage), nOffset};
}
