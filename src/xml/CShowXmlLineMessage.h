#pragma once

#include "base/Geometry.h"
#include "framework/CPostedMessage.h"

#include <memory>
#include <string>
#include <utility>

class CView;

// Asks the XML view to select part of one line and, with a text, to show
// that text in the status bar. The view takes the keyboard focus unless the
// message says to leave it where it is (a line the tree pane shows).
constexpr UINT WM_SHOWXMLLINE = WM_USER + 0x100;

struct SHOWLINEINFO {
    CView* pView;   // the view the message is posted to
    CPoint ptStart; // x the character, y the 0-based line
    int nLength;    // characters to select from ptStart
};

class CShowXmlLineMessage : public CPostedMessage {
public:
    // pText null: no status-bar text.
    CShowXmlLineMessage(const SHOWLINEINFO& info, std::unique_ptr<std::string> pText, bool bTakeFocus = true)
        : CPostedMessage(WM_SHOWXMLLINE), m_info(info), m_pText(std::move(pText)), m_bTakeFocus(bTakeFocus)
    {
    }

    const SHOWLINEINFO& Info() const { return m_info; }
    const std::string* Text() const { return m_pText.get(); }
    bool TakesFocus() const { return m_bTakeFocus; }

private:
    SHOWLINEINFO m_info;
    std::unique_ptr<std::string> m_pText;
    bool m_bTakeFocus;
};
