#pragma once

#include "textbuffer/LargeBlock.h"

#include <string>
#include <string_view>

// Decodes bytes in the encoding iconv knows as strEncoding into UTF-8, but
// only when encoding that text back gives exactly these bytes. Otherwise
// false, with what the status bar is to say about it in strReason ("Shown
// as bytes: byte 0xDB at line 4 is not valid TIS-620"). Throws
// std::bad_alloc when memory runs out.
bool DecodeToUtf8(std::string_view bytes, const std::string& strEncoding, CLargeBytes& out, std::string& strReason);
