#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the bytes of a file stand for the buffer's text, which is UTF-8 (or
// the file's own bytes, where they are not).
struct TEXTENCODING {
    // "UTF-8" when the text is the file's own bytes; otherwise the name
    // iconv knows the file's encoding by: the text was decoded from it and
    // is encoded into it again when saved.
    std::string strName = "UTF-8";
    // The file begins with a byte-order mark, which is not part of the text
    // and is written again before it.
    bool bByteOrderMark = false;
    // The file declares an encoding its bytes could not be decoded from
    // exactly; it is held as its bytes, and strReason says why.
    bool bAsBytes = false;
    std::string strReason;
    // The line (0-based) of the bytes that strReason speaks of.
    size_t nReasonLine = 0;

    bool IsConverted() const { return strName != "UTF-8"; }
    // Open finds this encoding again in text saved in it under a
    // declaration naming name (none: empty): a byte-order mark or the first
    // bytes of UTF-16 or UTF-32 tell it whatever the name, bytes stay bytes.
    bool IsFoundUnder(std::string_view name) const;
    size_t ByteOrderMarkLength() const;
    // The byte-order mark in this encoding.
    std::string_view ByteOrderMark() const;
    // What the status pane shows: "UTF-8", "UTF-8 BOM", "UTF-16LE", "bytes"...
    std::string Label() const;
};

// The encoding of a file that starts with these bytes (up to its first few
// hundred are looked at), as the XML rules find it: a byte-order mark
// first, then the encoding declaration, else UTF-8. UTF-8 and ASCII, or a
// name that is UTF-8's, keep the file's bytes; so does a declaration of
// UTF-16 or UTF-32 in bytes that begin as ASCII, as bAsBytes says.
TEXTENCODING DetectEncoding(std::string_view start);
// The encoding a file without a byte-order mark declaring name is read in.
TEXTENCODING EncodingDeclaredAs(std::string_view name);
// The encoding named in the declaration of this UTF-8 or ASCII text, or
// an empty view when it names none; nAt receives the name's offset.
std::string_view DeclaredEncoding(std::string_view text, size_t& nAt);
