#pragma once

#include "base/Geometry.h"
#include "textbuffer/LargeBlock.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Replacements at many places of a text, in text order and apart from each
// other, held compactly enough for the undo history of a rewrite of
// millions of places (Format Document): each is the unchanged run before
// it and the numbers of the text it takes out and of the one it puts in,
// each different text stored once. The same record serves both ways: from
// the text before to the text after, and back.
//
// Texts hold each line break as kBreak and one byte, '0' plus the
// terminator bits of the line it ends (LineEndBits, 0 for the document's
// style), and no NUL of their own.
class CTextRewrite {
public:
    static constexpr char kBreak = '\0';
    static constexpr size_t kBreakSize = 2;
    // The line break of a line with these flags, as texts write it.
    static std::string BreakOf(uint32_t dwLineFlags);
    // The terminator bits of the line a text's break ends; p points at kBreak.
    static uint32_t EndBitsAt(const char* p);

    struct TEXT {
        std::string str;
        int nBreaks = 0;
        int nLastLength = 0; // the bytes after the last break, or all of them
    };
    struct PLACE {
        int nRunLines;  // line breaks in the unchanged run before the place
        int nRunChars;  // bytes of the run's last line (all of it when nRunLines is 0)
        uint32_t nOld;  // the text the place holds before
        uint32_t nNew;  // the text it holds after
    };

    // Adds the replacement of strOld, the text from ptFrom up to ptTo of
    // the text before, by strNew. Places come in text order.
    void Add(CPoint ptFrom, CPoint ptTo, std::string_view strOld, std::string_view strNew)
    {
        Add(ptFrom, ptTo, TextId(strOld), TextId(strNew));
    }
    // The same with the numbers TextId gave the texts: a caller that puts
    // the same few texts in millions of places looks each up once.
    void Add(CPoint ptFrom, CPoint ptTo, uint32_t nOld, uint32_t nNew);
    uint32_t TextId(std::string_view str);
    // Room for this many places, so that adding them never copies the others.
    void Reserve(size_t nPlaces) { m_arrPlaces.reserve(nPlaces); }

    bool IsEmpty() const { return m_arrPlaces.empty(); }
    size_t Count() const { return m_arrPlaces.size(); }
    const std::vector<PLACE, CLargeAllocator<PLACE>>& Places() const { return m_arrPlaces; }
    const TEXT& Text(uint32_t nText) const { return m_arrTexts[nText]; }
    // How many lines the text has after (bForward) or before, given the
    // count on the other side.
    int LinesAfter(int nLines, bool bForward) const;
    // Where a position of the text before (bForward) or after lands on the
    // other side; one within a replaced text goes to the end of its
    // replacement.
    CPoint MapPoint(CPoint pt, bool bForward) const;
    // The memory the record holds, for measuring.
    size_t MemorySize() const;

private:
    // Where the run before every kMarkStride-th place starts, on both
    // sides: mapping a position starts from the nearest one.
    static constexpr size_t kMarkStride = 1024;
    struct MARK {
        CPoint ptBefore;
        CPoint ptAfter;
    };
    void MakeMarks() const;

    std::vector<PLACE, CLargeAllocator<PLACE>> m_arrPlaces; // given back when freed
    mutable std::vector<MARK> m_arrMarks;
    std::deque<TEXT> m_arrTexts; // a deque: the index's keys point into it
    std::unordered_map<std::string_view, uint32_t> m_mapTexts;
    CPoint m_ptLastTo;
    long long m_nBreakDelta = 0;
};
