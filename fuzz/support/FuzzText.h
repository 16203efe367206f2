#pragma once

#include <string_view>

class CTextBuffer;

// Loads strBytes into buffer through the real file loading, from a file in
// memory; a load that fails is a failed check.
void LoadFuzzText(CTextBuffer& buffer, std::string_view strBytes);
