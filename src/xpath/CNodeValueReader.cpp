// The short value a result row shows, read from the text at the node.

#include "xpath/CNodeValueReader.h"

#include "textbuffer/CTextBuffer.h"
#include "xpath/CTextCursor.h"

#include <cstdlib>

// Collects one line of text: runs of white space as one blank, none at the
// start, and an ellipsis once there is more than MAX_CHARS characters.
class CNodeValueReader::CCollector {
public:
    bool IsFull() const { return m_bFull; }
    void Add(char ch)
    {
        if (m_bFull)
            return;
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            m_bBlank = !m_str.empty();
            return;
        }
        if (m_bBlank) {
            m_bBlank = false;
            Put(' ');
        }
        Put(ch);
    }
    void AddCodePoint(unsigned long nCode)
    {
        if (nCode == 0 || nCode > 0x10FFFF) {
            Add('?');
        } else if (nCode < 0x80) {
            Add(static_cast<char>(nCode));
        } else if (nCode < 0x800) {
            Add(static_cast<char>(0xC0 | (nCode >> 6)));
            Add(static_cast<char>(0x80 | (nCode & 0x3F)));
        } else if (nCode < 0x10000) {
            Add(static_cast<char>(0xE0 | (nCode >> 12)));
            Add(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
            Add(static_cast<char>(0x80 | (nCode & 0x3F)));
        } else {
            Add(static_cast<char>(0xF0 | (nCode >> 18)));
            Add(static_cast<char>(0x80 | ((nCode >> 12) & 0x3F)));
            Add(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
            Add(static_cast<char>(0x80 | (nCode & 0x3F)));
        }
    }
    // The text was cut by the scan limit, not by its end.
    void MarkCut() { m_bCut = true; }
    std::string Take()
    {
        if (m_bFull || m_bCut)
            m_str += "\xE2\x80\xA6";
        return std::move(m_str);
    }

private:
    void Put(char ch)
    {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ++m_nChars > MAX_CHARS) {
            m_bFull = true;
            return;
        }
        m_str += ch;
    }

    std::string m_str;
    size_t m_nChars = 0;
    bool m_bBlank = false;
    bool m_bFull = false;
    bool m_bCut = false;
};

std::string CNodeValueReader::Value(const XPATHROW& row) const
{
    CCollector out;
    if (row.nColumn <= 0 || row.kind == XPathNodeKind::Namespace)
        return {};
    CTextCursor cursor(m_text, row.nLine - 1, row.nColumn, MAX_SCAN);
    switch (row.kind) {
    case XPathNodeKind::Element:
    case XPathNodeKind::Document:
        ReadElement(cursor, out);
        break;
    case XPathNodeKind::Attribute:
        ReadAttribute(cursor, out);
        break;
    case XPathNodeKind::Text:
        ReadText(cursor, out);
        break;
    case XPathNodeKind::CData:
        cursor.Skip(9); // <![CDATA[
        ReadUntil(cursor, "]]>", out);
        break;
    case XPathNodeKind::Comment:
        cursor.Skip(4); // <!--
        ReadUntil(cursor, "-->", out);
        break;
    case XPathNodeKind::ProcessingInstruction:
        cursor.Skip(2);
        while (!cursor.AtEnd() && cursor.Peek() != ' ' && cursor.Peek() != '\n' && cursor.Peek() != '\t' &&
               !cursor.LooksAt("?>"))
            cursor.Next();
        ReadUntil(cursor, "?>", out);
        break;
    default:
        break;
    }
    if (cursor.AtEnd() && !out.IsFull())
        out.MarkCut();
    return out.Take();
}

// From the start tag to its end tag: the text of the element and of the
// elements inside it.
void CNodeValueReader::ReadElement(CTextCursor& cursor, CCollector& out) const
{
    if (cursor.Peek() != '<')
        return;
    bool bEmpty = false;
    SkipTag(cursor, bEmpty);
    if (bEmpty)
        return;
    int nDepth = 1;
    while (!cursor.AtEnd() && !out.IsFull()) {
        if (cursor.Peek() != '<') {
            ReadText(cursor, out);
        } else if (cursor.LooksAt("<!--")) {
            cursor.SkipPast("-->");
        } else if (cursor.LooksAt("<![CDATA[")) {
            cursor.Skip(9);
            ReadUntil(cursor, "]]>", out);
        } else if (cursor.LooksAt("<?")) {
            cursor.SkipPast("?>");
        } else if (cursor.LooksAt("</")) {
            cursor.SkipPast(">");
            if (--nDepth == 0)
                return;
        } else {
            SkipTag(cursor, bEmpty);
            if (!bEmpty)
                ++nDepth;
        }
    }
}

// From the attribute's name: its quoted value, references resolved. A row
// whose attribute was not found stands at its tag, and has no value.
void CNodeValueReader::ReadAttribute(CTextCursor& cursor, CCollector& out)
{
    if (cursor.Peek() == '<')
        return;
    while (!cursor.AtEnd() && cursor.Peek() != '"' && cursor.Peek() != '\'')
        cursor.Next();
    const char chQuote = cursor.Peek();
    cursor.Next();
    while (!cursor.AtEnd() && !out.IsFull() && cursor.Peek() != chQuote) {
        if (cursor.Peek() == '&') {
            ReadReference(cursor, out);
        } else {
            out.Add(cursor.Peek());
            cursor.Next();
        }
    }
}

// Character data up to the next markup.
void CNodeValueReader::ReadText(CTextCursor& cursor, CCollector& out)
{
    while (!cursor.AtEnd() && !out.IsFull() && cursor.Peek() != '<') {
        if (cursor.Peek() == '&') {
            ReadReference(cursor, out);
        } else {
            out.Add(cursor.Peek());
            cursor.Next();
        }
    }
}

void CNodeValueReader::ReadUntil(CTextCursor& cursor, std::string_view strEnd, CCollector& out)
{
    while (!cursor.AtEnd() && !out.IsFull() && !cursor.LooksAt(strEnd)) {
        out.Add(cursor.Peek());
        cursor.Next();
    }
    if (cursor.LooksAt(strEnd))
        cursor.Skip(strEnd.size());
}

// Past a start tag, its quoted values included.
void CNodeValueReader::SkipTag(CTextCursor& cursor, bool& bEmpty)
{
    char chQuote = 0;
    char chLast = 0;
    while (!cursor.AtEnd()) {
        const char ch = cursor.Peek();
        cursor.Next();
        if (chQuote) {
            if (ch == chQuote)
                chQuote = 0;
        } else if (ch == '"' || ch == '\'') {
            chQuote = ch;
        } else if (ch == '>') {
            bEmpty = chLast == '/';
            return;
        }
        chLast = ch;
    }
    bEmpty = true;
}

// The five predefined entities and character references are resolved;
// any other reference is shown as written.
void CNodeValueReader::ReadReference(CTextCursor& cursor, CCollector& out)
{
    static const struct {
        std::string_view strName;
        char ch;
    } s_aEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& entity : s_aEntities) {
        if (cursor.LooksAt(entity.strName)) {
            cursor.Skip(entity.strName.size());
            out.Add(entity.ch);
            return;
        }
    }
    if (cursor.LooksAt("&#")) {
        cursor.Skip(2);
        const bool bHex = cursor.Peek() == 'x';
        if (bHex)
            cursor.Next();
        std::string strDigits;
        while (!cursor.AtEnd() && cursor.Peek() != ';' && strDigits.size() < 8) {
            strDigits += cursor.Peek();
            cursor.Next();
        }
        if (cursor.Peek() == ';')
            cursor.Next();
        out.AddCodePoint(std::strtoul(strDigits.c_str(), nullptr, bHex ? 16 : 10));
        return;
    }
    out.Add('&');
    cursor.Next();
}
