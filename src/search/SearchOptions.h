#pragma once

#include <cstdint>

// Option bits of a text search.
constexpr uint32_t SEARCH_MATCH_CASE = 0x0001; // compare letters as stored
constexpr uint32_t SEARCH_WHOLE_WORD = 0x0002; // no word character on either side
constexpr uint32_t SEARCH_UP = 0x0010;         // towards the start of the text
