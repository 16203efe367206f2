// Our own conversions between UTF-8 and UTF-16 or UTF-32, refusing what does
// not round-trip.

#include "textbuffer/CUnicodeConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <strings.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The runs of ASCII are read and written sixteen bytes at a time where the
// processor has vectors of that size, then eight at a time in this
// machine's byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the ASCII runs assume a little-endian machine");

namespace {

struct UNICODEFORM {
    const char* pszName;
    size_t nUnit;
    bool bBigEndian;
};

const UNICODEFORM kForms[] = {
    {"UTF-16LE", 2, false},
    {"UTF-16BE", 2, true},
    {"UTF-32LE", 4, false},
    {"UTF-32BE", 4, true},
};

const UNICODEFORM* FormOf(const char* pszEncoding)
{
    // The byte order must be in the name: a plain "UTF-16" matches no entry and gives null.
    for (const UNICODEFORM& form : kForms)
        if (strcasecmp(pszEncoding, form.pszName) == 0)
            return &form;
    return nullptr;
}

bool IsUtf8(const char* pszEncoding) { return strcasecmp(pszEncoding, "UTF-8") == 0; }

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Copied with memcpy because p may have any alignment.
uint64_t Load64(const unsigned char* p)
{
    uint64_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

#ifdef __SSE2__
__m128i Load128(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store128(char* q, __m128i n) { _mm_storeu_si128(reinterpret_cast<__m128i*>(q), n); }
#endif

// The ASCII bytes at the start of [p, p + n).
size_t AsciiBytes(const unsigned char* p, size_t n)
{
    size_t i = 0;
#ifdef __SSE2__
    // A block holding a high bit is left to the loops below, which narrow down where the run ends.
    // As i never passes n, n - i cannot wrap around.
    for (; n - i >= 32; i += 32)
        if (_mm_movemask_epi8(_mm_or_si128(Load128(p + i), Load128(p + i + 16))) != 0)
            break;
#endif
    for (; n - i >= 8; i += 8)
        if (Load64(p + i) & kHighBits)
            break;
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// Four 16-bit units below 0x100 as the four bytes of their low halves.
uint32_t Narrow(uint64_t n)
{
    // Units 0x0041 to 0x0044 load as 0x0044004300420041; this step packs them in pairs to
    // 0x0000444300004241, and the next joins the pairs to 0x44434241.
    n = (n | (n >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>(n | (n >> 16));
}

// Four bytes as the low halves of four 16-bit units.
uint64_t Widen(uint32_t nBytes)
{
    uint64_t n = nBytes;
    // The reverse of Narrow: 0x44434241 spreads to 0x0000444300004241, then to 0x0044004300420041.
    n = (n | (n << 16)) & 0x0000FFFF0000FFFFull;
    return (n | (n << 8)) & 0x00FF00FF00FF00FFull;
}

// Copies the UTF-16 units of ASCII at p, at most nUnits of them, to q as
// bytes; returns how many it copied.
size_t NarrowAscii(const unsigned char* p, size_t nUnits, char* q, bool bBigEndian)
{
    // The bits that must be clear in four ASCII units as loaded on a little-endian machine. A
    // big-endian 'A', bytes 00 41, loads as 0x4100, so there the low byte and the top bit must be
    // zero, and the shift by 8 brings the character down.
    const uint64_t nNotAscii = bBigEndian ? 0x80FF80FF80FF80FFull : 0xFF80FF80FF80FF80ull;
    const unsigned nShift = bBigEndian ? 8 : 0;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i vNotAscii = _mm_set1_epi64x(static_cast<long long>(nNotAscii));
    for (; nUnits - i >= 16; i += 16) {
        __m128i vFirst = Load128(p + 2 * i);
        __m128i vSecond = Load128(p + 2 * i + 16);
        const __m128i vOthers = _mm_and_si128(_mm_or_si128(vFirst, vSecond), vNotAscii);
        // The comparison sets a byte's mask bit where that byte is zero, so 0xFFFF means that all
        // sixteen units are ASCII.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(vOthers, _mm_setzero_si128())) != 0xFFFF)
            break;
        vFirst = _mm_srli_epi16(vFirst, static_cast<int>(nShift));
        vSecond = _mm_srli_epi16(vSecond, static_cast<int>(nShift));
        // Packing saturates at 255, but the check above has left only values below 0x80, so they
        // come through unchanged.
        Store128(q + i, _mm_packus_epi16(vFirst, vSecond));
    }
#endif
    for (; nUnits - i >= 8; i += 8) {
        const uint64_t nFirst = Load64(p + 2 * i);
        const uint64_t nSecond = Load64(p + 2 * i + 8);
        if ((nFirst | nSecond) & nNotAscii)
            break;
        const uint32_t arrBytes[2] = {Narrow(nFirst >> nShift), Narrow(nSecond >> nShift)};
        std::memcpy(q + i, arrBytes, sizeof arrBytes);
    }
    // The offset within a unit of the byte that holds the character; 1 - nLow is that of the byte
    // that must be zero. This loop also copies the ASCII units in front of whatever stopped the
    // wider loops.
    const size_t nLow = bBigEndian ? 1 : 0;
    for (; i < nUnits && p[2 * i + 1 - nLow] == 0 && p[2 * i + nLow] < 0x80; ++i)
        q[i] = static_cast<char>(p[2 * i + nLow]);
    return i;
}

// The other way: ASCII bytes at p to UTF-16 units at q.
size_t WidenAscii(const unsigned char* p, size_t nChars, char* q, bool bBigEndian)
{
    const unsigned nShift = bBigEndian ? 8 : 0;
    size_t i = 0;
#ifdef __SSE2__
    for (; nChars - i >= 16; i += 16) {
        const __m128i vBytes = Load128(p + i);
        if (_mm_movemask_epi8(vBytes) != 0)
            break;
        const __m128i vZero = _mm_setzero_si128();
        // Interleaving with zeros gives little-endian units; for big-endian the shift turns 0x0041
        // into 0x4100, which is stored as the bytes 00 41.
        Store128(q + 2 * i, _mm_slli_epi16(_mm_unpacklo_epi8(vBytes, vZero), static_cast<int>(nShift)));
        Store128(q + 2 * i + 16, _mm_slli_epi16(_mm_unpackhi_epi8(vBytes, vZero), static_cast<int>(nShift)));
    }
#endif
    for (; nChars - i >= 8; i += 8) {
        const uint64_t nBytes = Load64(p + i);
        if (nBytes & kHighBits)
            break;
        // The low half of the loaded word holds the first four characters, so it has to be written
        // first.
        const uint64_t arrUnits[2] = {Widen(static_cast<uint32_t>(nBytes)) << nShift,
                                      Widen(static_cast<uint32_t>(nBytes >> 32)) << nShift};
        std::memcpy(q + 2 * i, arrUnits, sizeof arrUnits);
    }
    const size_t nLow = bBigEndian ? 1 : 0;
    for (; i < nChars && p[i] < 0x80; ++i) {
        q[2 * i + nLow] = static_cast<char>(p[i]);
        q[2 * i + 1 - nLow] = '\0';
    }
    return i;
}

// How long the UTF-8 character is that begins with a byte (0: none does),
// and the range its second byte must lie in, which leaves out overlong
// forms, surrogates and code points beyond U+10FFFF.
struct LEADBYTE {
    size_t nLen;
    unsigned char chLow;
    unsigned char chHigh;
};

LEADBYTE LeadOf(unsigned char ch)
{
    if (ch < 0x80)
        return {1, 0, 0};
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only begin overlong forms, and
    // anything above 0xF4 would pass U+10FFFF.
    if (ch < 0xC2 || ch > 0xF4)
        return {0, 0, 0};
    if (ch < 0xE0)
        return {2, 0x80, 0xBF};
    // After 0xE0 a second byte below 0xA0 would encode less than U+0800, which fits in two bytes;
    // after 0xED one above 0x9F would give a surrogate.
    if (ch < 0xF0)
        return {3, static_cast<unsigned char>(ch == 0xE0 ? 0xA0 : 0x80), static_cast<unsigned char>(ch == 0xED ? 0x9F : 0xBF)};
    // After 0xF0 the second byte starts at 0x90, which gives U+10000; after 0xF4 it ends at 0x8F,
    // which gives U+10FFFF.
    return {4, static_cast<unsigned char>(ch == 0xF0 ? 0x90 : 0x80), static_cast<unsigned char>(ch == 0xF4 ? 0x8F : 0xBF)};
}

// The code point of the UTF-8 character at p and its length: 0, EILSEQ
// when the bytes are not one, EINVAL when pEnd cuts it off.
int ReadUtf8(const unsigned char* p, const unsigned char* pEnd, uint32_t& ch, size_t& nLen)
{
    // The first byte is read unchecked, so p must lie before pEnd.
    const LEADBYTE lead = LeadOf(*p);
    if (lead.nLen == 0)
        return EILSEQ;
    nLen = lead.nLen;
    // The shifted mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for two, three or
    // four bytes. E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
    ch = nLen == 1 ? *p : *p & (0x7Fu >> nLen);
    for (size_t i = 1; i < nLen; ++i) {
        // Bytes are checked in order, so a wrong byte gives EILSEQ even in a character that is cut
        // off as well; EINVAL means that more input could still complete it.
        if (p + i == pEnd)
            return EINVAL;
        const unsigned char chByte = p[i];
        if (chByte < (i == 1 ? lead.chLow : 0x80) || chByte > (i == 1 ? lead.chHigh : 0xBF))
            return EILSEQ;
        ch = (ch << 6) | (chByte & 0x3Fu);
    }
    return 0;
}

size_t Utf8Length(uint32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

char* PutUtf8(char* q, uint32_t ch)
{
    const size_t nLen = Utf8Length(ch);
    if (nLen == 1) {
        *q = static_cast<char>(ch);
        return q + 1;
    }
    static const unsigned char kLeadBits[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Filled from the back, six bits at a time; what remains of ch afterwards fits beside the lead
    // bits.
    for (size_t i = nLen - 1; i > 0; --i, ch >>= 6)
        q[i] = static_cast<char>(0x80 | (ch & 0x3F));
    q[0] = static_cast<char>(kLeadBits[nLen] | ch);
    return q + nLen;
}

bool IsSurrogate(uint32_t n) { return n >= 0xD800 && n < 0xE000; }

} // namespace

std::unique_ptr<CUnicodeConverter> CUnicodeConverter::Open(const char* pszTo, const char* pszFrom)
{
    const bool bToUtf8 = IsUtf8(pszTo);
    if (!bToUtf8 && !IsUtf8(pszFrom))
        return nullptr;
    // With UTF-8 on both sides FormOf finds nothing, so that pair is refused too.
    const UNICODEFORM* pForm = FormOf(bToUtf8 ? pszFrom : pszTo);
    if (!pForm)
        return nullptr;
    return std::make_unique<CUnicodeConverter>(pForm->nUnit, pForm->bBigEndian, bToUtf8);
}

size_t CUnicodeConverter::Convertible(const char* p, size_t n)
{
    if (m_bToUtf8)
        return ITextConverter::Convertible(p, n);
    const auto* const pBegin = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* const pEnd = pBegin + n;
    const unsigned char* pAt = pBegin + AsciiBytes(pBegin, n);
    // No trial conversion is needed, since each code point ReadUtf8 accepts has a form in UTF-16
    // and UTF-32. The count returned ends on a character boundary, before the first character that
    // is invalid or cut off.
    while (pAt < pEnd) {
        uint32_t ch = 0;
        size_t nLen = 0;
        if (ReadUtf8(pAt, pEnd, ch, nLen) != 0)
            break;
        pAt += nLen;
        pAt += AsciiBytes(pAt, static_cast<size_t>(pEnd - pAt));
    }
    return static_cast<size_t>(pAt - pBegin);
}

CUnicodeConverter::CUnicodeConverter(size_t nUnit, bool bBigEndian, bool bToUtf8)
    : m_nUnit(nUnit), m_bBigEndian(bBigEndian), m_bToUtf8(bToUtf8)
{
}

int CUnicodeConverter::Convert(const char*& pIn, size_t& nIn, char*& pOut, size_t& nOut)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pIn);
    const unsigned char* const pEnd = p + nIn;
    char* q = pOut;
    const char* const qEnd = pOut + nOut;
    const int nResult = m_bToUtf8 ? Decode(p, pEnd, q, qEnd) : Encode(p, pEnd, q, qEnd);
    // The positions are handed back on errors as well: the input then starts at the character that
    // was not converted, and the output ends after the last one that was.
    pIn = reinterpret_cast<const char*>(p);
    nIn = static_cast<size_t>(pEnd - p);
    pOut = q;
    nOut = static_cast<size_t>(qEnd - q);
    return nResult;
}

int CUnicodeConverter::Decode(const unsigned char*& p, const unsigned char* pEnd, char*& q, const char* qEnd) const
{
    for (;;) {
        if (m_nUnit == 2) {
            // An ASCII unit takes two bytes in and gives one out, so the run is bounded by both;
            // an odd last byte is left for the check below.
            const size_t nUnits = std::min(static_cast<size_t>(pEnd - p) / 2, static_cast<size_t>(qEnd - q));
            const size_t nAscii = NarrowAscii(p, nUnits, q, m_bBigEndian);
            p += 2 * nAscii;
            q += nAscii;
        }
        if (p == pEnd)
            return 0;
        if (static_cast<size_t>(pEnd - p) < m_nUnit)
            return EINVAL;
        uint32_t ch = UnitAt(p);
        size_t nTaken = m_nUnit;
        // A high surrogate needs the unit after it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600. If the input ends before that unit is whole, EINVAL leaves both halves
        // unread, so that the pair is decoded together later.
        if (m_nUnit == 2 && ch >= 0xD800 && ch < 0xDC00) {
            if (pEnd - p < 4)
                return EINVAL;
            const uint32_t nLow = UnitAt(p + 2);
            if (nLow < 0xDC00 || nLow >= 0xE000)
                return EILSEQ;
            ch = 0x10000 + ((ch - 0xD800) << 10) + (nLow - 0xDC00);
            nTaken = 4;
        } else if (IsSurrogate(ch) || ch > 0x10FFFF) {
            // Reached in UTF-16 by a low surrogate with no high one before it, and in UTF-32 by
            // any surrogate or a value that is too large.
            return EILSEQ;
        }
        // Room is checked before anything is written or p moves, so after E2BIG the caller can go
        // on with more room and neither lose nor repeat a character.
        if (static_cast<size_t>(qEnd - q) < Utf8Length(ch))
            return E2BIG;
        q = PutUtf8(q, ch);
        p += nTaken;
    }
}

int CUnicodeConverter::Encode(const unsigned char*& p, const unsigned char* pEnd, char*& q, const char* qEnd) const
{
    for (;;) {
        if (m_nUnit == 2) {
            // Each ASCII byte becomes two, so only half the room left in the output counts.
            const size_t nChars = std::min(static_cast<size_t>(pEnd - p), static_cast<size_t>(qEnd - q) / 2);
            const size_t nAscii = WidenAscii(p, nChars, q, m_bBigEndian);
            p += nAscii;
            q += 2 * nAscii;
        }
        if (p == pEnd)
            return 0;
        uint32_t ch = 0;
        size_t nLen = 0;
        if (const int nError = ReadUtf8(p, pEnd, ch, nLen))
            return nError;
        const bool bPair = m_nUnit == 2 && ch >= 0x10000;
        // A surrogate pair is written whole or not at all; as in Decode, p still stands at the
        // character when the room is too small.
        if (static_cast<size_t>(qEnd - q) < (bPair ? 4 : m_nUnit))
            return E2BIG;
        if (bPair) {
            // The reverse of the sum in Decode: 0x1F600 less 0x10000 is 0xF600, whose upper ten
            // bits 0x3D give D83D and whose lower ten 0x200 give DE00.
            PutUnit(q, 0xD800 + ((ch - 0x10000) >> 10));
            PutUnit(q + 2, 0xDC00 + ((ch - 0x10000) & 0x3FF));
            q += 4;
        } else {
            PutUnit(q, ch);
            q += m_nUnit;
        }
        p += nLen;
    }
}

uint32_t CUnicodeConverter::UnitAt(const unsigned char* p) const
{
    uint32_t n = 0;
    // Here i counts from the most significant byte, which comes first in big-endian and last in
    // little-endian: 3D D8 in UTF-16LE reads p[1] as the high byte and gives 0xD83D. The caller
    // must have checked that m_nUnit bytes are there.
    for (size_t i = 0; i < m_nUnit; ++i)
        n |= uint32_t(p[m_bBigEndian ? i : m_nUnit - 1 - i]) << (8 * (m_nUnit - 1 - i));
    return n;
}

void CUnicodeConverter::PutUnit(char* q, uint32_t nUnit) const
{
    // Uses the same byte order as UnitAt, which is what makes text encode back to the bytes it
    // came from; the cast keeps the low eight bits of each shifted value.
    for (size_t i = 0; i < m_nUnit; ++i)
        q[m_bBigEndian ? i : m_nUnit - 1 - i] = static_cast<char>(nUnit >> (8 * (m_nUnit - 1 - i)));
}
