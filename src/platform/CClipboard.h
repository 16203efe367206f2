#pragma once

#include <functional>
#include <string>
#include <string_view>

// The system clipboard's plain text. Text goes out as the characters the
// view shows (a byte that is not UTF-8 as its Windows-1252 character) and
// comes back as UTF-8.
class CClipboard {
public:
    static bool PutText(const std::string& strText);
    // Hands the text, as UTF-8, to fnTake, which must copy what it keeps;
    // false, calling nothing, when the clipboard holds no text.
    static bool TakeText(const std::function<void(std::string_view)>& fnTake);
    static bool HasText();
};
