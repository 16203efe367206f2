#pragma once

#include "xpath/XPathRow.h"

#include <cstddef>
#include <string>
#include <string_view>

class CTextBuffer;
class CTextCursor;

// The short value a result row shows, read from the text at the node: an
// attribute's value, an element's text (markup, comments and processing instructions left out,
// character references resolved), a text node's, a comment's or a
// processing instruction's content. White space runs become one blank,
// and past MAX_CHARS characters the value is cut with an ellipsis. At most
// MAX_SCAN bytes are read, so a row costs the same however big its node.
class CNodeValueReader {
public:
    static constexpr size_t MAX_CHARS = 200;
    static constexpr size_t MAX_SCAN = 64 * 1024;

    explicit CNodeValueReader(const CTextBuffer& text) : m_text(text) {}

    std::string Value(const XPATHROW& row) const;

private:
    class CCollector;

    void ReadElement(CTextCursor& cursor, CCollector& out) const;
    static void ReadText(CTextCursor& cursor, CCollector& out);
    static void ReadUntil(CTextCursor& cursor, std::string_view strEnd, CCollector& out);
    static void SkipTag(CTextCursor& cursor, bool& bEmpty);
    static void ReadReference(CTextCursor& cursor, CCollector& out);
    static void ReadAttribute(CTextCursor& cursor, CCollector& out);

    const CTextBuffer& m_text;
};
