// Finding a tag's name on the line of its '<'.

#include "xml/CTagScan.h"

#include "textbuffer/CTextBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsNameChar(char ch)
{
    return CTagScan::IsNameStart(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

const char kCommentOpener[] = "<!--";
const char kCdataOpener[] = "<![CDATA[";
const char kPiOpener[] = "<?";
const char kDoctypeOpener[] = "<!DOCTYPE";
const char kByteOrderMark[] = "\xEF\xBB\xBF";
// What a walk is handed for a line break.
const char kLineBreak[] = "\n";

} // namespace

CTagScan::CTagScan(const CTextBuffer& buffer, uint64_t nBound, Progress progress)
    : m_buffer(buffer), m_nBound(nBound), m_progress(std::move(progress))
{
    if (!m_progress)
        return;
    for (int i = 0; i < m_buffer.LineCount(); ++i)
        m_nTotal += uint64_t(Length(i)) + 1;
}

bool CTagScan::IsNameStart(char ch)
{
    const auto u = static_cast<unsigned char>(ch);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

// Reading.

// The bytes a walk may read next: up to the bound, and no more than the
// progress hears of at a time.
uint64_t CTagScan::Allowance()
{
    if (Stopped())
        return 0;
    uint64_t n = kReportEvery;
    if (m_nBound != kNoBound) {
        const uint64_t nRead = m_nRead - m_nCallStart;
        if (nRead >= m_nBound) {
            m_result = GAVE_UP;
            return 0;
        }
        n = std::min(n, m_nBound - nRead);
    }
    return n;
}

void CTagScan::Charge(uint64_t nBytes)
{
    m_nRead += nBytes;
    if (!m_progress || m_nRead < m_nNextReport)
        return;
    m_nNextReport = m_nRead + kReportEvery;
    if (!m_progress(std::min(m_nRead, m_nTotal), m_nTotal))
        m_result = CANCELLED;
}

// A line break counts as a byte read, so that the bound holds over empty
// lines too.
bool CTagScan::ChargeLineBreak()
{
    if (Allowance() == 0)
        return false;
    Charge(1);
    return true;
}

void CTagScan::StartCall()
{
    m_nCallStart = m_nRead;
    if (m_result == GAVE_UP)
        m_result = FOUND;
}

CTagScan::RESULT CTagScan::Finish(RESULT result) const
{
    return Stopped() ? m_result : result;
}

// The buffer's lines are asked for again and again along a line: the last
// one asked for is kept.
const CTagScan::LINE& CTagScan::Line(int nLine) const
{
    if (nLine != m_line.nLine)
        m_line = {nLine, m_buffer.LineChars(nLine), m_buffer.LineLength(nLine)};
    return m_line;
}

CPoint CTagScan::TextEnd() const
{
    const int nLast = m_buffer.LineCount() - 1;
    return CPoint(Length(nLast), nLast);
}

CPoint CTagScan::After(CPoint pos) const
{
    if (pos.x < Length(pos.y))
        return CPoint(pos.x + 1, pos.y);
    return pos.y + 1 < m_buffer.LineCount() ? CPoint(0, pos.y + 1) : pos;
}

// The characters of pos's line from pos on are psz; a line break is no
// part of any text looked for.
bool CTagScan::Follows(CPoint pos, const char* psz) const
{
    const size_t nLen = std::strlen(psz);
    return size_t(Length(pos.y) - pos.x) >= nLen
        && std::memcmp(Chars(pos.y) + pos.x, psz, nLen) == 0;
}

// The pieces of text from pos up to limit, each handed to find (a line
// break as "\n"), which gives the index in it where the walk stops, or -1;
// true with pos there.
template <class Find>
bool CTagScan::ScanForward(CPoint& pos, CPoint limit, Find&& find)
{
    while (pos < limit && !Stopped()) {
        const int nLen = Length(pos.y);
        if (pos.x >= nLen) {
            if (!ChargeLineBreak())
                return false;
            if (find(kLineBreak, 0, 1) == 0)
                return true;
            pos = CPoint(0, pos.y + 1);
            continue;
        }
        const int nEnd = pos.y == limit.y ? limit.x : nLen;
        const int nStop = pos.x + int(std::min<uint64_t>(nEnd - pos.x, Allowance()));
        const int i = find(Chars(pos.y), pos.x, nStop);
        Charge(uint64_t((i < 0 ? nStop : i + 1) - pos.x));
        pos.x = i < 0 ? nStop : i;
        if (i >= 0)
            return true;
    }
    return false;
}

// The same backward, from the piece before pos down to limit; find gives
// the last index where the walk stops.
template <class Find>
bool CTagScan::ScanBackward(CPoint& pos, CPoint limit, Find&& find)
{
    while (limit < pos && !Stopped()) {
        if (pos.x == 0) {
            pos = CPoint(Length(pos.y - 1), pos.y - 1);
            if (!ChargeLineBreak())
                return false;
            if (find(kLineBreak, 0, 1) == 0)
                return true;
            continue;
        }
        const int nFrom = pos.y == limit.y ? limit.x : 0;
        const int nLow = pos.x - int(std::min<uint64_t>(pos.x - nFrom, Allowance()));
        const int i = find(Chars(pos.y), nLow, pos.x);
        Charge(uint64_t(pos.x - (i < 0 ? nLow : i)));
        pos.x = i < 0 ? nLow : i;
        if (i >= 0)
            return true;
    }
    return false;
}

// Calls stop with each character from pos up to limit; true with pos on
// the first one it stops at.
template <class Stop>
bool CTagScan::WalkForward(CPoint& pos, CPoint limit, Stop&& stop)
{
    return ScanForward(pos, limit, [&stop](const char* c, int nFrom, int nTo) {
        for (int i = nFrom; i < nTo; ++i)
            if (stop(c[i]))
                return i;
        return -1;
    });
}

// The same backward: each character before pos down to the one at limit.
template <class Stop>
bool CTagScan::WalkBackward(CPoint& pos, CPoint limit, Stop&& stop)
{
    return ScanBackward(pos, limit, [&stop](const char* c, int nFrom, int nTo) {
        for (int i = nTo - 1; i >= nFrom; --i)
            if (stop(c[i]))
                return i;
        return -1;
    });
}

// The first ch from pos on, before limit.
bool CTagScan::FindForward(CPoint& pos, char ch, CPoint limit)
{
    return ScanForward(pos, limit, [ch](const char* c, int nFrom, int nTo) {
        const auto* p = static_cast<const char*>(std::memchr(c + nFrom, ch, size_t(nTo - nFrom)));
        return p ? int(p - c) : -1;
    });
}

// The last ch before pos, at limit or after it.
bool CTagScan::FindBackward(CPoint& pos, char ch, CPoint limit)
{
    return ScanBackward(pos, limit, [ch](const char* c, int nFrom, int nTo) {
        const auto* p = static_cast<const char*>(memrchr(c + nFrom, ch, size_t(nTo - nFrom)));
        return p ? int(p - c) : -1;
    });
}

bool CTagScan::FindTextForward(CPoint& pos, const char* psz, CPoint limit)
{
    while (FindForward(pos, psz[0], limit)) {
        if (Follows(pos, psz))
            return true;
        pos = After(pos);
    }
    return false;
}

// The last opener psz (which starts with '<') before pos.
bool CTagScan::FindOpenerBackward(CPoint& pos, const char* psz)
{
    while (FindBackward(pos, '<', CPoint(0, 0)))
        if (Follows(pos, psz))
            return true;
    return false;
}

// Markup.

// What the markup opened by the '<' at ptOpen is, and where it ends; it is
// read no further than limit.
void CTagScan::ReadMarkup(CPoint ptOpen, CPoint limit, MARKUP& markup)
{
    markup = MARKUP{};
    markup.ptStart = ptOpen;
    const char* c = Chars(ptOpen.y);
    const int nLen = Length(ptOpen.y);
    const int x = ptOpen.x;
    const char chNext = x + 1 < nLen ? c[x + 1] : 0;
    if (chNext == '!' && Follows(ptOpen, kCommentOpener)) {
        markup.nKind = COMMENT;
        ReadUpTo(markup, CPoint(x + 4, ptOpen.y), "-->", limit);
    } else if (chNext == '!' && Follows(ptOpen, kCdataOpener)) {
        markup.nKind = CDATA;
        ReadUpTo(markup, CPoint(x + 9, ptOpen.y), "]]>", limit);
    } else if (chNext == '?') {
        markup.nKind = PI;
        ReadUpTo(markup, CPoint(x + 2, ptOpen.y), "?>", limit);
    } else if (chNext == '!') {
        markup.nKind = DECLARATION;
        ReadDeclaration(markup, limit);
    } else if (chNext == '/' && x + 2 < nLen && IsNameStart(c[x + 2])) {
        markup.nKind = END_TAG;
        ReadTag(markup, limit);
    } else if (IsNameStart(chNext)) {
        markup.nKind = START_TAG;
        ReadTag(markup, limit);
    } else {
        markup.nKind = NOT_MARKUP;
        markup.ptEnd = After(ptOpen);
        markup.bComplete = true;
    }
}

void CTagScan::ReadUpTo(MARKUP& markup, CPoint pos, const char* pszCloser, CPoint limit)
{
    markup.bComplete = FindTextForward(pos, pszCloser, limit);
    markup.ptEnd = markup.bComplete ? CPoint(pos.x + int(std::strlen(pszCloser)), pos.y) : pos;
}

// A tag ends at the first '>' outside its attribute values. A raw '<' cannot
// stand inside a tag, so one met first, even in a value, ends a broken tag
// before it: an unclosed quote cannot swallow the markup after it.
void CTagScan::ReadTag(MARKUP& markup, CPoint limit)
{
    TAGNAME& name = markup.name;
    name.ptOpen = markup.ptStart;
    name.bEndTag = markup.nKind == END_TAG;
    name.nNameStart = markup.ptStart.x + (name.bEndTag ? 2 : 1);
    CPoint pos(name.nNameStart, markup.ptStart.y);
    WalkForward(pos, limit, [](char ch) { return !IsNameChar(ch); });
    name.nNameLength = (pos.y == name.ptOpen.y ? pos.x : Length(name.ptOpen.y)) - name.nNameStart;

    char chQuote = 0;
    const bool bFound = WalkForward(pos, limit, [&](char ch) {
        if (chQuote) {
            if (ch == chQuote)
                chQuote = 0;
            return ch == '<';
        }
        if (ch == '"' || ch == '\'')
            chQuote = ch;
        return ch == '>' || ch == '<';
    });
    markup.ptEnd = pos;
    const char* c = Chars(pos.y);
    if (!bFound || c[pos.x] == '<') {
        markup.bComplete = bFound;
        markup.nKind = BROKEN_TAG;
        return;
    }
    markup.bComplete = true;
    markup.ptEnd = After(pos);
    if (!name.bEndTag && pos.x >= 1 && c[pos.x - 1] == '/')
        markup.nKind = EMPTY_TAG;
    markup.bEndsLikeCloser = CloserOpener(pos) != nullptr;
}

// A declaration ends at the first '>' outside quotes, brackets (the
// internal subset), and the comments and processing instructions inside
// them.
void CTagScan::ReadDeclaration(MARKUP& markup, CPoint limit)
{
    enum { PLAIN, QUOTED, IN_COMMENT, IN_PI } nState = PLAIN;
    char chQuote = 0;
    int nDepth = 0;
    char h[3] = {}; // the last three characters, the latest first
    CPoint pos(markup.ptStart.x + 2, markup.ptStart.y);
    const bool bFound = WalkForward(pos, limit, [&](char ch) {
        bool bEnd = false;
        switch (nState) {
        case QUOTED:
            if (ch == chQuote)
                nState = PLAIN;
            break;
        case IN_COMMENT:
            if (ch == '>' && h[0] == '-' && h[1] == '-')
                nState = PLAIN;
            break;
        case IN_PI:
            if (ch == '>' && h[0] == '?')
                nState = PLAIN;
            break;
        case PLAIN:
            if (ch == '"' || ch == '\'') {
                nState = QUOTED;
                chQuote = ch;
            } else if (ch == '-' && h[0] == '-' && h[1] == '!' && h[2] == '<') {
                nState = IN_COMMENT;
            } else if (ch == '?' && h[0] == '<') {
                nState = IN_PI;
            } else if (ch == '[') {
                ++nDepth;
            } else if (ch == ']') {
                nDepth = std::max(nDepth - 1, 0);
            } else {
                bEnd = ch == '>' && nDepth == 0;
            }
            break;
        }
        h[2] = h[1];
        h[1] = h[0];
        h[0] = nState == PLAIN && (ch == '>' || ch == '"' || ch == '\'') ? 0 : ch;
        return bEnd;
    });
    markup.bComplete = bFound;
    markup.ptEnd = bFound ? After(pos) : pos;
}

bool CTagScan::NextMarkup(CPoint& pos, MARKUP& markup)
{
    const CPoint ptEnd = TextEnd();
    if (!FindForward(pos, '<', ptEnd))
        return false;
    ReadMarkup(pos, ptEnd, markup);
    pos = markup.ptEnd;
    return !Stopped();
}

// The markup before pos, seen from pos: a comment, a CDATA section or a
// processing instruction is passed over whole once its end is met, and
// markup inside it is never reported.
bool CTagScan::PrevMarkup(CPoint& pos, MARKUP& markup)
{
    for (;;) {
        CPoint p = pos;
        if (!FindBackward(p, '<', CPoint(0, 0)))
            return false;
        if (const DOCTYPE& doctype = Doctype(); doctype.bPresent && doctype.ptStart <= p && p < doctype.ptEnd) {
            markup = MARKUP{DECLARATION, doctype.ptStart, doctype.ptEnd, true, false, {}};
            pos = doctype.ptStart;
            return !Stopped();
        }
        ReadMarkup(p, pos, markup);
        if (Stopped())
            return false;
        const bool bWhole = markup.bComplete && markup.nKind != BROKEN_TAG;
        CPoint ptCloser;
        const char* pszOpener = nullptr;
        if (bWhole && markup.bEndsLikeCloser) {
            ptCloser = markup.ptStart;
            pszOpener = CloserOpener(CPoint(markup.ptEnd.x - 1, markup.ptEnd.y));
        } else {
            CloserBefore(bWhole ? markup.ptEnd : After(p), pos, ptCloser, pszOpener);
        }
        if (!pszOpener) {
            pos = p;
            return true;
        }
        if (!FindOpenerBackward(ptCloser, pszOpener))
            return false;
        pos = ptCloser;
    }
}

// The opener of the construct whose end is the '>' at pos, or null.
const char* CTagScan::CloserOpener(CPoint pos) const
{
    const char* c = Chars(pos.y);
    const int x = pos.x;
    if (x >= 2 && c[x - 1] == '-' && c[x - 2] == '-')
        return kCommentOpener;
    if (x >= 2 && c[x - 1] == ']' && c[x - 2] == ']')
        return kCdataOpener;
    if (x >= 1 && c[x - 1] == '?')
        return kPiOpener;
    return nullptr;
}

// The last end of a comment, CDATA section or processing instruction
// between from and to.
void CTagScan::CloserBefore(CPoint from, CPoint to, CPoint& ptCloser, const char*& pszOpener)
{
    CPoint pos = to;
    while (from < pos && FindBackward(pos, '>', from)) {
        if (const char* psz = CloserOpener(pos)) {
            ptCloser = pos;
            pszOpener = psz;
            return;
        }
    }
}

// The document type declaration stands in the prolog, before the first
// element, after nothing but blanks, comments and processing instructions.
const CTagScan::DOCTYPE& CTagScan::Doctype()
{
    if (m_doctype.bKnown)
        return m_doctype;
    m_doctype.bKnown = true;
    const CPoint ptEnd = TextEnd();
    CPoint pos(Follows(CPoint(0, 0), kByteOrderMark) ? 3 : 0, 0);
    while (WalkForward(pos, ptEnd, [](char ch) { return !IsBlank(ch); })) {
        if (Chars(pos.y)[pos.x] != '<')
            return m_doctype;
        MARKUP markup;
        ReadMarkup(pos, ptEnd, markup);
        if (markup.nKind == DECLARATION && Follows(pos, kDoctypeOpener)) {
            m_doctype.bPresent = true;
            m_doctype.ptStart = pos;
            m_doctype.ptEnd = markup.ptEnd;
            return m_doctype;
        }
        if (markup.nKind != COMMENT && markup.nKind != PI)
            return m_doctype;
        pos = markup.ptEnd;
    }
    return m_doctype;
}

// Whether the '<' at ptOpen lies in a comment, a CDATA section, a
// processing instruction or the document type declaration. For each of the
// first three the nearest opener before it decides.
bool CTagScan::InsideUnparsed(CPoint ptOpen)
{
    if (const DOCTYPE& doctype = Doctype(); doctype.bPresent && doctype.ptStart <= ptOpen && ptOpen < doctype.ptEnd)
        return true;
    return NearestOpenerHolds(ptOpen, '!', kCommentOpener, kCdataOpener) || NearestOpenerHolds(ptOpen, '?', kPiOpener);
}

// Whether the nearest pszFirst, or the nearest pszSecond, before ptOpen
// opens markup that goes on past it. Both have ch after their '<': that
// character is much rarer in markup than '<' is, so it is the one looked
// for. Each look has a bound of its own; reaching it settles nothing.
bool CTagScan::NearestOpenerHolds(CPoint ptOpen, char ch, const char* pszFirst, const char* pszSecond)
{
    StartCall();
    const char* apszOpeners[] = {pszFirst, pszSecond};
    int nOpen = pszSecond ? 2 : 1;
    CPoint pos = ptOpen;
    while (nOpen > 0 && FindBackward(pos, ch, CPoint(0, 0))) {
        if (pos.x == 0)
            continue;
        const CPoint ptLess(pos.x - 1, pos.y);
        for (const char*& pszOpener : apszOpeners) {
            if (!pszOpener || !Follows(ptLess, pszOpener))
                continue;
            pszOpener = nullptr;
            --nOpen;
            MARKUP markup;
            ReadMarkup(ptLess, ptOpen, markup);
            if (!markup.bComplete && !Stopped())
                return true;
        }
    }
    return false;
}

bool CTagScan::NameMatches(const TAGNAME& a, const TAGNAME& b) const
{
    return a.nNameLength == b.nNameLength
        && std::memcmp(Chars(a.ptOpen.y) + a.nNameStart, Chars(b.ptOpen.y) + b.nNameStart,
                       size_t(a.nNameLength))
        == 0;
}

std::string CTagScan::NameOf(const TAGNAME& tag) const
{
    return std::string(Chars(tag.ptOpen.y) + tag.nNameStart, size_t(tag.nNameLength));
}

// The commands.

CTagScan::RESULT CTagScan::TagAt(CPoint pos, TAGNAME& tag)
{
    StartCall();
    if (pos.y < 0 || pos.y >= m_buffer.LineCount() || pos.x < 0 || pos.x > Length(pos.y))
        return NONE;
    const char* c = Chars(pos.y);
    CPoint ptStart = pos;
    const bool bBeforeName = WalkBackward(ptStart, CPoint(0, pos.y), [](char ch) { return !IsNameChar(ch); });
    const int nStart = bBeforeName ? ptStart.x + 1 : ptStart.x;
    CPoint ptEnd = pos;
    WalkForward(ptEnd, CPoint(Length(pos.y), pos.y), [](char ch) { return !IsNameChar(ch); });
    if (Stopped() || ptEnd.x == nStart || !IsNameStart(c[nStart]))
        return Finish(NONE);
    tag.nNameStart = nStart;
    tag.nNameLength = ptEnd.x - nStart;
    if (nStart >= 2 && c[nStart - 1] == '/' && c[nStart - 2] == '<') {
        tag.bEndTag = true;
        tag.ptOpen = CPoint(nStart - 2, pos.y);
    } else if (nStart >= 1 && c[nStart - 1] == '<') {
        tag.bEndTag = false;
        tag.ptOpen = CPoint(nStart - 1, pos.y);
    } else {
        return NONE;
    }
    const bool bInside = InsideUnparsed(tag.ptOpen);
    if (m_result == GAVE_UP)
        m_result = FOUND; // taken as markup
    return Finish(bInside ? NONE : FOUND);
}

// The first tag of the other kind than the one pos follows (an end tag
// going forward, a start tag going back) that no tag between them pairs
// with.
bool CTagScan::TagAtSameDepth(CPoint pos, bool bForward, TAGNAME& found)
{
    const KIND nDeeper = bForward ? START_TAG : END_TAG;
    const KIND nWanted = bForward ? END_TAG : START_TAG;
    MARKUP markup;
    int nDepth = 0;
    while (bForward ? NextMarkup(pos, markup) : PrevMarkup(pos, markup)) {
        if (markup.nKind == nDeeper) {
            ++nDepth;
        } else if (markup.nKind == nWanted && nDepth-- == 0) {
            found = markup.name;
            return true;
        }
    }
    return false;
}

CTagScan::RESULT CTagScan::PartnerOf(const TAGNAME& tag, TAGNAME& partner)
{
    StartCall();
    CPoint pos = tag.ptOpen;
    if (!tag.bEndTag) {
        MARKUP markup;
        ReadMarkup(tag.ptOpen, TextEnd(), markup);
        if (markup.nKind != START_TAG)
            return Finish(NONE);
        pos = markup.ptEnd;
    }
    if (!TagAtSameDepth(pos, !tag.bEndTag, partner))
        return Finish(NONE);
    return NameMatches(tag, partner) ? FOUND : NONE;
}

CTagScan::RESULT CTagScan::OpenElementBefore(CPoint pos, TAGNAME& element)
{
    StartCall();
    if (InsideUnparsed(pos))
        return Finish(NONE);
    StartCall(); // the search has a bound of its own
    return TagAtSameDepth(pos, false, element) ? FOUND : Finish(NONE);
}
