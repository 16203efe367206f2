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

    // The X primary selection, where the desktop has one. The owner offers
    // its selection's text by fnText, called only when a program asks for
    // it, so selecting a big text copies nothing; the offer stands until
    // another program selects or the owner withdraws it.
    static bool SupportsSelection();
    static bool OwnsSelection(const void* pOwner);
    static void OfferSelection(const void* pOwner, std::function<std::string()> fnText);
    static void WithdrawSelection(const void* pOwner);
    static bool TakeSelectionText(const std::function<void(std::string_view)>& fnTake);
};
