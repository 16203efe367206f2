#pragma once

#include <cstdint>

// Option bits of a text search.
constexpr uint32_t SEARCH_MATCH_CASE = 0x0001; // compare letters as stored
constexpr uint32_t SEARCH_WHOLE_WORD = 0x0002; // no word character on either side
constexpr uint32_t SEARCH_UP = 0x0010;         // towards the start of the text
constexpr uint32_t SEARCH_REGEX = 0x0020;      // the pattern is a regular expression
// A match of no characters at the start position is not taken, so that a
// search from the end of such a match moves on.
constexpr uint32_t SEARCH_NOT_EMPTY_AT_START = 0x0100;
