#pragma once

#include "res/ResourceIds.h"

// First number of the program's private messages.
constexpr UINT WM_USER = 0x0400;

// A message posted to a view: delivered later by the event loop, and owned
// by the receiving view from then on. Derive to carry a payload.
class CPostedMessage {
public:
    explicit CPostedMessage(UINT nMsg) : m_nMsg(nMsg) {}
    virtual ~CPostedMessage() = default;

    UINT Message() const { return m_nMsg; }

private:
    UINT m_nMsg;
};
