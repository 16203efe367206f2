#pragma once

#include <string_view>

class CTextBuffer;

// Where an attribute's name stands within the start tag that begins at
// (nLine, nColumn), both 1-based; the tag's own position when the name is
// not found in it. Reads no further than the tag.
void FindAttributePosition(const CTextBuffer& text, std::string_view strQName, int& nLine, int& nColumn);
