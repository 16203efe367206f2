#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextRewrite;

// One recorded change of the undo history.
//
// strText is the inserted text as it was given, or the removed text with
// CR LF between its lines. A removed line may itself hold CR or LF bytes, so
// a removal also lists where its line breaks stand (the offsets of those CR LF
// pairs in strText); undo puts exactly those lines back. The lines after the
// first also take back the terminators they had: arrLineEnds holds their
// line-end bits (shifted down), and is empty when every one was the
// document's style. Short texts live in the string itself and need no heap
// block.
struct EDITSTEP {
    uint32_t dwStepFlags = 0;
    CPoint ptFrom;
    CPoint ptTo;
    int nAction = 0;
    std::string strText;
    std::vector<int> arrBreaks;
    std::vector<uint8_t> arrLineEnds;
    // A rewrite of many places at once, in place of a text: undone by
    // applying it backwards.
    std::shared_ptr<const CTextRewrite> pRewrite;
};
