#pragma once

#include <libxml/parser.h>

#include <string_view>

struct TAGPOS {
    int nLine;
    int nColumn;
};

// libxml2 calls back at the end of a tag. A raw '<' cannot occur inside a
// tag, so the nearest one before the parser's position is where it starts.
TAGPOS TagStart(const xmlParserInputPtr pInput);
// The same for markup that may hold a '<' (a comment, a CDATA section):
// the nearest strOpening before the parser's position.
TAGPOS MarkupStart(const xmlParserInputPtr pInput, std::string_view strOpening);
