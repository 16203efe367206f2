#pragma once

#include "textbuffer/LargeBlock.h"

#include <cstdint>
#include <vector>

// Line number (1-based) to the element depth recorded there by the last
// parse, -1 where no tag was reported. Keys run from 1 to GetCount() without
// gaps, so the map is an array: two bytes a line, for millions of lines
// (the parser refuses documents nested deeper than 256 elements), on huge
// pages so that marking a new map does not stall on page faults.
class CLineDepthMap {
public:
    int GetCount() const { return static_cast<int>(m_arrDepth.size()); }
    // False when nLine was never recorded.
    bool Lookup(int nLine, int& nDepth) const;
    // Records nDepth at nLine, adding lines as needed.
    void SetAt(int nLine, int nDepth);
    // Marks lines 1 to nLines as having no tag; later lines keep their values.
    void MarkNoTags(int nLines);
    // Takes the depths a parse recorded apart; lines past its last keep
    // their values here.
    void TakeParse(CLineDepthMap&& parsed);

private:
    std::vector<int16_t, CLargeAllocator<int16_t>> m_arrDepth; // [0] holds line 1
};
