#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>

class CTextBuffer;

// A tag's name where it stands: on the line of the tag's '<'.
struct TAGNAME {
    CPoint ptOpen;      // the '<'
    int nNameStart = 0; // on ptOpen's line
    int nNameLength = 0;
    bool bEndTag = false;

    bool operator==(const TAGNAME& other) const
    {
        return ptOpen == other.ptOpen && nNameStart == other.nNameStart && nNameLength == other.nNameLength
            && bEndTag == other.bEndTag;
    }
};

// Finds tags in a buffer's text as it stands, without a parse: the tag whose
// name holds a position, the tag that pairs with it, and the innermost
// element still open before a position. Comments, CDATA sections,
// processing instructions, the document type declaration and attribute
// values are passed over. Going forward that is exact; going backward a
// comment, a CDATA section or a processing instruction is known by its end
// ("-->", "]]>", "?>"), so such an end written in element content misleads
// a backward scan; the document type declaration is found once, in the
// prolog.
//
// Each command may be bounded by the bytes it reads, and the scan may report
// its progress and be cancelled through it.
class CTagScan {
public:
    enum RESULT { FOUND, NONE, GAVE_UP, CANCELLED };
    // Bytes read so far, of the text's total; false cancels the scan.
    using Progress = std::function<bool(uint64_t nDone, uint64_t nTotal)>;
    static constexpr uint64_t kNoBound = 0;
    // How often, in bytes read, progress hears of the scan.
    static constexpr int kReportEvery = 1 << 20;

    // nBound: the bytes each command may read before it gives up.
    explicit CTagScan(const CTextBuffer& buffer, uint64_t nBound = kNoBound, Progress progress = {});

    // The start or end tag whose name holds pos, from its first character to
    // just after its last. NONE when pos is elsewhere, also in a name inside
    // a comment, a CDATA section or a processing instruction. When the bound
    // ends the look back for one of those, the tag is taken as markup.
    RESULT TagAt(CPoint pos, TAGNAME& tag);
    // The end tag of a start tag, or the start tag of an end tag: the one at
    // the same depth. NONE when that one has another name, when the text
    // ends first, or for a start tag that closes itself ("<a/>").
    RESULT PartnerOf(const TAGNAME& tag, TAGNAME& partner);
    // The start tag of the innermost element open at pos: the first start
    // tag before it that no end tag between them closes. NONE when pos is in
    // a comment, a CDATA section, a processing instruction or the document
    // type declaration.
    RESULT OpenElementBefore(CPoint pos, TAGNAME& element);

    std::string NameOf(const TAGNAME& tag) const;
    // A character that may begin an element's name (any byte of a UTF-8
    // sequence counts).
    static bool IsNameStart(char ch);
    uint64_t BytesRead() const { return m_nRead; }

private:
    enum KIND { COMMENT, CDATA, PI, DECLARATION, START_TAG, EMPTY_TAG, END_TAG, BROKEN_TAG, NOT_MARKUP };
    struct MARKUP {
        KIND nKind = NOT_MARKUP;
        CPoint ptStart;                // its '<'
        CPoint ptEnd;                  // just after it, or where reading it stopped
        bool bComplete = false;        // its end was read
        bool bEndsLikeCloser = false;  // a tag whose '>' follows "--", "]]" or "?"
        TAGNAME name;                  // of a tag
    };
    struct LINE {
        int nLine;
        const char* pChars;
        int nLength;
    };
    struct DOCTYPE {
        bool bKnown = false;
        bool bPresent = false;
        CPoint ptStart;
        CPoint ptEnd;
    };

    void StartCall();
    uint64_t Allowance();
    void Charge(uint64_t nBytes);
    bool ChargeLineBreak();
    bool Stopped() const { return m_result != FOUND; }
    RESULT Finish(RESULT result) const;
    const LINE& Line(int nLine) const;
    const char* Chars(int nLine) const { return Line(nLine).pChars; }
    int Length(int nLine) const { return Line(nLine).nLength; }
    CPoint TextEnd() const;
    CPoint After(CPoint pos) const;
    bool Follows(CPoint pos, const char* psz) const;

    template <class Find>
    bool ScanForward(CPoint& pos, CPoint limit, Find&& find);
    template <class Find>
    bool ScanBackward(CPoint& pos, CPoint limit, Find&& find);
    template <class Stop>
    bool WalkForward(CPoint& pos, CPoint limit, Stop&& stop);
    template <class Stop>
    bool WalkBackward(CPoint& pos, CPoint limit, Stop&& stop);
    bool FindForward(CPoint& pos, char ch, CPoint limit);
    bool FindBackward(CPoint& pos, char ch, CPoint limit);
    bool FindTextForward(CPoint& pos, const char* psz, CPoint limit);
    bool FindOpenerBackward(CPoint& pos, const char* psz);

    void ReadMarkup(CPoint ptOpen, CPoint limit, MARKUP& markup);
    void ReadUpTo(MARKUP& markup, CPoint pos, const char* pszCloser, CPoint limit);
    void ReadTag(MARKUP& markup, CPoint limit);
    void ReadDeclaration(MARKUP& markup, CPoint limit);
    bool NextMarkup(CPoint& pos, MARKUP& markup);
    bool PrevMarkup(CPoint& pos, MARKUP& markup);
    const char* CloserOpener(CPoint pos) const;
    void CloserBefore(CPoint from, CPoint to, CPoint& ptCloser, const char*& pszOpener);
    const DOCTYPE& Doctype();
    bool InsideUnparsed(CPoint ptOpen);
    bool NearestOpenerHolds(CPoint ptOpen, char ch, const char* pszFirst, const char* pszSecond = nullptr);
    bool TagAtSameDepth(CPoint pos, bool bForward, TAGNAME& found);
    bool NameMatches(const TAGNAME& a, const TAGNAME& b) const;

    const CTextBuffer& m_buffer;
    const uint64_t m_nBound;
    const Progress m_progress;
    uint64_t m_nTotal = 0;
    uint64_t m_nRead = 0;
    uint64_t m_nCallStart = 0; // m_nRead when the command began
    uint64_t m_nNextReport = kReportEvery;
    RESULT m_result = FOUND; // FOUND while the scan may go on
    DOCTYPE m_doctype;
    mutable LINE m_line = {-1, nullptr, 0};
};
