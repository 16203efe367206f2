#pragma once

// Tables generated from the Unicode character database by
// scripts/gen_unicode_tables.py, sorted by code point.

// Code points first to last.
struct CODERANGE {
    char32_t first;
    char32_t last;
};

// count code points first, first + stride, ... each fold to itself + delta.
struct FOLDRUN {
    char32_t first;
    int count;
    int stride;
    int delta;
};

// The letters and numbers above U+007F.
extern const CODERANGE kWordRanges[];
extern const int kWordRangeCount;
// Simple case folding: every code point that folds to another.
extern const FOLDRUN kFoldRuns[];
extern const int kFoldRunCount;
