// The labels and byte-order marks of the encodings a file may be in.

#include "textbuffer/TextEncoding.h"

#include <strings.h>

namespace {

using namespace std::string_view_literals;

// Recognises the encoding of a file from its first bytes and describes the result for loading,
// saving and display. DetectEncoding tries the byte-order marks, then the wide forms of "<?", and
// only then lets DeclaredEncoding pick a name out of the XML declaration, which EncodingDeclaredAs
// turns into a TEXTENCODING. The TEXTENCODING methods read that result back, and ByteOrderMark
// uses the same table of marks as detection. Names compare without regard to case.
struct MARKEDENCODING {
    std::string_view mark;
    const char* pszName;
};

// UTF-32LE before UTF-16LE: its mark starts with the other's.
const MARKEDENCODING kByteOrderMarks[] = {
    {"\x00\x00\xFE\xFF"sv, "UTF-32BE"}, {"\xFF\xFE\x00\x00"sv, "UTF-32LE"}, {"\xEF\xBB\xBF"sv, "UTF-8"},
    {"\xFE\xFF"sv, "UTF-16BE"},         {"\xFF\xFE"sv, "UTF-16LE"},
};

// A file without a mark whose first character is the '<' of a declaration,
// in one of the wide encodings.
const MARKEDENCODING kWideStarts[] = {
    {"\x3C\x00\x3F\x00"sv, "UTF-16LE"},
    {"\x00\x3C\x00\x3F"sv, "UTF-16BE"},
    {"\x3C\x00\x00\x00"sv, "UTF-32LE"},
    {"\x00\x00\x00\x3C"sv, "UTF-32BE"},
};

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The sizes are compared first, so strncasecmp never reads past the end of a view that has no
// terminating null.
bool SameName(std::string_view a, const char* pszB)
{
    return a.size() == std::char_traits<char>::length(pszB) && strncasecmp(a.data(), pszB, a.size()) == 0;
}

// Names whose bytes are UTF-8's (ASCII is a part of it).
bool IsUtf8Name(std::string_view name)
{
    return SameName(name, "UTF-8") || SameName(name, "UTF8") || SameName(name, "US-ASCII") ||
           SameName(name, "ASCII");
}

// Names of encodings whose characters are all two or four bytes: a file
// whose declaration reads as ASCII is not in one of them.
bool IsWideName(std::string_view name)
{
    // Only the prefix has to match: "utf-16le" is cut to "utf-16" and passes, while a shorter name
    // such as "UTF" fails on its size.
    for (const char* pszPrefix : {"UTF-16", "UTF16", "UTF-32", "UTF32", "UCS-2", "UCS2", "UCS-4", "UCS4", "ISO-10646-UCS-"})
        if (SameName(name.substr(0, std::char_traits<char>::length(pszPrefix)), pszPrefix))
            return true;
    return false;
}

} // namespace

size_t TEXTENCODING::ByteOrderMarkLength() const { return ByteOrderMark().size(); }

// The view points into the static table, so it outlives this object; it is empty when the flag is
// off.
std::string_view TEXTENCODING::ByteOrderMark() const
{
    if (bByteOrderMark)
        for (const MARKEDENCODING& marked : kByteOrderMarks)
            if (SameName(strName, marked.pszName))
                return marked.mark;
    return {};
}

bool TEXTENCODING::IsFoundUnder(std::string_view name) const
{
    if (bAsBytes || bByteOrderMark || IsWideName(strName))
        return true;
    // Unconverted text has nothing but its declaration to go by, and a missing one already means
    // UTF-8.
    if (!IsConverted())
        return name.empty() || IsUtf8Name(name);
    return SameName(name, strName.c_str());
}

std::string TEXTENCODING::Label() const
{
    if (bAsBytes)
        return "bytes";
    if (!IsConverted())
        return bByteOrderMark ? "UTF-8 BOM" : "UTF-8";
    return strName;
}

std::string_view DeclaredEncoding(std::string_view text, size_t& nAt)
{
    if (!StartsWith(text, "<?xml") || text.size() < 6 || !IsSpace(text[5]))
        return {};
    // Without a "?>" the search runs over the whole of text.
    const std::string_view decl = text.substr(0, text.find("?>"));
    for (size_t i = decl.find("encoding"); i != std::string_view::npos; i = decl.find("encoding", i + 1)) {
        // The first six characters are already matched, so i is at least 6 and i - 1 stays in
        // range. Requiring a space passes over names that merely end in "encoding".
        if (!IsSpace(decl[i - 1]))
            continue;
        size_t j = i + 8;
        while (j < decl.size() && IsSpace(decl[j]))
            ++j;
        if (j == decl.size() || decl[j] != '=')
            continue;
        ++j;
        while (j < decl.size() && IsSpace(decl[j]))
            ++j;
        if (j == decl.size() || (decl[j] != '"' && decl[j] != '\''))
            continue;
        // The closing quote must be the same character as the opening one.
        const size_t nEnd = decl.find(decl[j], j + 1);
        if (nEnd == std::string_view::npos)
            return {};
        // In <?xml version="1.0" encoding="UTF-8"?> the word is at 20 and the quote at 29, so nAt
        // is 30 and the name 5 long.
        nAt = j + 1;
        return decl.substr(j + 1, nEnd - j - 1);
    }
    return {};
}

TEXTENCODING DetectEncoding(std::string_view start)
{
    TEXTENCODING encoding;
    for (const MARKEDENCODING& marked : kByteOrderMarks) {
        if (StartsWith(start, marked.mark)) {
            encoding.strName = marked.pszName;
            encoding.bByteOrderMark = true;
            return encoding;
        }
    }
    for (const MARKEDENCODING& wide : kWideStarts) {
        if (StartsWith(start, wide.mark)) {
            // bByteOrderMark stays false, so no mark is stripped or written.
            encoding.strName = wide.pszName;
            return encoding;
        }
    }
    size_t nAt = 0;
    return EncodingDeclaredAs(DeclaredEncoding(start, nAt));
}

TEXTENCODING EncodingDeclaredAs(std::string_view name)
{
    TEXTENCODING encoding;
    if (name.empty() || IsUtf8Name(name))
        return encoding;
    if (IsWideName(name)) {
        // strName stays "UTF-8", so IsConverted is false and the bytes are kept.
        encoding.bAsBytes = true;
        encoding.strReason = "Shown as bytes: the file declares " + std::string(name) + " but its bytes are not " +
                             std::string(name);
        return encoding;
    }
    encoding.strName = std::string(name);
    return encoding;
}
