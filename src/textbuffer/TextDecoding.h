#pragma once

#include "textbuffer/LargeBlock.h"

#include <cstddef>
#include <string>
#include <string_view>

// Why bytes were not decoded, and the line of those bytes (0-based, counted
// in line feeds, as the bytes are shown) that it speaks of.
struct DECODEFAILURE {
    std::string strReason;
    size_t nLine = 0;
};

// Decodes bytes in the encoding strEncoding into UTF-8, but only when
// encoding that text back gives exactly these bytes. Otherwise false, with
// what the status bar is to say about it in failure ("Shown as bytes: byte
// 0xDB at line 4 is not valid TIS-620"). Throws std::bad_alloc when memory
// runs out.
bool DecodeToUtf8(std::string_view bytes, const std::string& strEncoding, CLargeBytes& out, DECODEFAILURE& failure);
