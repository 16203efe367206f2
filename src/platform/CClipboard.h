#pragma once

#include <string>

// The system clipboard's plain text. Text goes out as the characters the
// view shows (a byte that is not UTF-8 as its Windows-1252 character) and
// comes back as UTF-8.
class CClipboard {
public:
    static bool PutText(const std::string& strText);
    // False, leaving strOut alone, when the clipboard holds no text.
    static bool TakeText(std::string& strOut);
    static bool HasText();
};
