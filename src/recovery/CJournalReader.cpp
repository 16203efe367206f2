// Reading a recovery journal back, up to its first damaged record.

#include "recovery/CJournalReader.h"

#include "recovery/JournalRecords.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/ContentHash.h"
#include "textbuffer/TextBufferDefs.h"
#include "textbuffer/TextSegments.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Turns the raw bytes of a journal into a header, an optional snapshot and a list of edits, then
// plays those into a text buffer. All checking of bytes happens on construction: NextRecord tests
// a record's frame and checksum, then its payload's layout is tested, and reading ends at the
// first failure. Replay can therefore decode the same payloads again without looking at the
// results of the reads. Payloads are kept as views into the caller's bytes. Whether an edit's
// positions fit the text is left to the buffer.
constexpr size_t kFrame = 1 + 8 + 4; // type, length, checksum

// Reads numbers and byte runs from a payload, refusing to read past it.
class CPayload {
public:
    explicit CPayload(std::string_view bytes) : m_bytes(bytes) {}

    bool U32(uint32_t& n)
    {
        if (m_bytes.size() - m_nPos < 4)
            return false;
        n = 0;
        // Lowest byte first in the file, so the loop starts from the last: 2C 01 00 00 gives
        // 0x012C, 300. Without the cast, a byte from 0x80 up could be sign-extended where char is
        // signed and spoil the higher bits.
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(m_bytes[m_nPos + i]);
        m_nPos += 4;
        return true;
    }
    bool U64(uint64_t& n)
    {
        uint32_t nLow = 0;
        uint32_t nHigh = 0;
        if (!U32(nLow) || !U32(nHigh))
            return false;
        n = (uint64_t(nHigh) << 32) | nLow;
        return true;
    }
    bool Int(int& n)
    {
        uint32_t u = 0;
        // Lines and characters are ints in the buffer, so a number that would turn negative is
        // refused here.
        if (!U32(u) || u > uint32_t(INT_MAX))
            return false;
        n = int(u);
        return true;
    }
    bool Bytes(size_t nLen, std::string_view& bytes)
    {
        // Compares with what is left instead of adding nLen to the position, so a huge length
        // cannot wrap around and pass.
        if (m_bytes.size() - m_nPos < nLen)
            return false;
        bytes = m_bytes.substr(m_nPos, nLen);
        m_nPos += nLen;
        return true;
    }
    // A count of lines, each a length and its bytes, then perhaps the list
    // of those with line ends of their own: a count, then each line's index
    // (in order) and line-end bits.
    bool Lines()
    {
        uint32_t nLines = 0;
        // Even an empty text is one line of length 0, so a count of zero is refused.
        if (!U32(nLines) || nLines == 0)
            return false;
        std::string_view line;
        for (uint32_t i = 0; i < nLines; ++i) {
            uint32_t nLen = 0;
            // A false count cannot keep the loop going for long: each line takes at least four
            // bytes, so it fails at the payload's end.
            if (!U32(nLen) || nLen > uint32_t(INT_MAX) || !Bytes(nLen, line))
                return false;
        }
        if (AtEnd())
            return true;
        uint32_t nEnds = 0;
        if (!U32(nEnds) || nEnds == 0 || nEnds > nLines)
            return false;
        // Indexes must rise strictly, as CRecordLines waits for one index at a time and would
        // never get past one it had already missed. With three lines, 0 then 2 passes, 2 then 0
        // does not; starting at -1 lets index 0 through.
        int64_t nLast = -1;
        for (uint32_t i = 0; i < nEnds; ++i) {
            uint32_t nIndex = 0;
            std::string_view bits;
            if (!U32(nIndex) || int64_t(nIndex) <= nLast || nIndex >= nLines || !Bytes(1, bits) ||
                !IsOwnLineEnd(bits[0]))
                return false;
            nLast = nIndex;
        }
        return true;
    }
    static bool IsOwnLineEnd(char chBits) { return chBits >= 1 && chBits <= 3; }
    bool AtEnd() const { return m_nPos == m_bytes.size(); }
    std::string_view Rest() const { return m_bytes.substr(m_nPos); }

private:
    std::string_view m_bytes;
    // Never more than m_bytes.size(), which keeps the subtractions in U32 and Bytes from wrapping.
    size_t m_nPos = 0;
};

// The lines of a record whose layout has been checked already, with the
// line ends listed after them.
class CRecordLines : public CTextSegments {
public:
    // Two cursors run over the same bytes: m_payload gives out the lines while m_ends is moved
    // ahead to the list after them, so Next can pair both in one pass.
    explicit CRecordLines(std::string_view lines) : m_payload(lines), m_ends(lines)
    {
        m_payload.U32(m_nLeft);
        SkipLines();
        // Without a list this read fails and leaves the count at 0, so no line gets bits of its
        // own.
        m_ends.U32(m_nEndsLeft);
        NextLineEnd();
    }
    bool Next(std::string_view& seg) override
    {
        uint32_t nLen = 0;
        if (m_nLeft == 0 || !m_payload.U32(nLen) || !m_payload.Bytes(nLen, seg))
            return false;
        --m_nLeft;
        m_dwLineEnd = 0;
        if (m_nEndLine == m_nGiven) {
            m_dwLineEnd = m_dwEndBits;
            NextLineEnd();
        }
        if (m_nGiven++ == 0)
            m_dwFirstLineEnd = m_dwLineEnd;
        return true;
    }
    uint32_t LineEndBits() const override { return m_dwLineEnd; }
    // The line-end bits of the first line, once it has been given.
    uint32_t FirstLineEndBits() const { return m_dwFirstLineEnd; }

private:
    void SkipLines()
    {
        uint32_t nLines = 0;
        m_ends.U32(nLines);
        std::string_view line;
        for (uint32_t i = 0; i < nLines; ++i) {
            uint32_t nLen = 0;
            m_ends.U32(nLen);
            m_ends.Bytes(nLen, line);
        }
    }
    void NextLineEnd()
    {
        std::string_view bits;
        uint32_t nIndex = 0;
        // Matches no line, since a checked index is below a 32-bit count.
        m_nEndLine = UINT32_MAX;
        if (m_nEndsLeft > 0 && m_ends.U32(nIndex) && m_ends.Bytes(1, bits)) {
            --m_nEndsLeft;
            m_nEndLine = nIndex;
            m_dwEndBits = uint32_t(uint8_t(bits[0])) << LINE_END_SHIFT;
        }
    }

    CPayload m_payload;
    CPayload m_ends; // the list of line ends, after the lines
    uint32_t m_nLeft = 0;
    uint32_t m_nEndsLeft = 0;
    uint32_t m_nGiven = 0;
    uint32_t m_nEndLine = UINT32_MAX; // the next line with a line end of its own
    uint32_t m_dwEndBits = 0;
    uint32_t m_dwLineEnd = 0; // of the line given last
    uint32_t m_dwFirstLineEnd = 0;
};

// One framed record at nPos whose checksum holds; nPos moves past it.
bool NextRecord(std::string_view bytes, size_t& nPos, char& chType, std::string_view& payload)
{
    if (bytes.size() - nPos < kFrame)
        return false;
    CPayload frame(bytes.substr(nPos + 1, 8));
    uint64_t nLen = 0;
    frame.U64(nLen);
    // Checked before nLen is used in any sum. With nPos 100 and a payload of 20, the body is 29
    // bytes, the checksum starts at 129 and the next record at 133.
    if (nLen > bytes.size() - nPos - kFrame)
        return false;
    const size_t nBody = 9 + size_t(nLen);
    CPayload check(bytes.substr(nPos + nBody, 4));
    uint32_t nCheck = 0;
    check.U32(nCheck);
    // The hash, cut to its low 32 bits, covers type and length as well as the payload. nPos and
    // the outputs change only after it matches.
    if (nCheck != uint32_t(CContentHash::Of(bytes.data() + nPos, nBody)))
        return false;
    chType = bytes[nPos];
    payload = bytes.substr(nPos + 9, size_t(nLen));
    nPos += nBody + 4;
    return true;
}

bool ReadHeader(std::string_view payload, RECOVERYHEADER& header)
{
    CPayload p(payload);
    std::string_view magic;
    uint32_t nPid = 0;
    uint32_t nPathLen = 0;
    std::string_view path;
    uint64_t nModified = 0;
    std::string_view flags;
    // The reads must stand in the order of the file's fields, as each one moves the position for
    // the next. Some go straight into header, so its content counts only when the result is true.
    if (!p.Bytes(4, magic) || magic != "QLJ1" || !p.U32(nPid) || !p.U32(nPathLen) || !p.Bytes(nPathLen, path) ||
        !p.U64(header.original.nSize) || !p.U64(nModified) || !p.U64(header.nOriginalHash) || !p.Bytes(2, flags) ||
        !p.AtEnd())
        return false;
    if (flags[0] < LINEEND_CRLF || flags[0] > LINEEND_LF)
        return false;
    header.nPid = int32_t(nPid);
    header.strPath.assign(path);
    header.original.nModifiedNs = int64_t(nModified);
    header.nLineEnd = flags[0];
    header.bReadOnly = flags[1] != 0;
    return true;
}

// Tests layout only and drops the values; ApplyEdit reads them again. Leftover bytes or any other
// record type, such as a second header, make the record unsound.
bool IsSoundEdit(char chType, std::string_view payload)
{
    CPayload p(payload);
    int n = 0;
    if (chType == REC_REMOVE)
        return p.Int(n) && p.Int(n) && p.Int(n) && p.Int(n) && p.AtEnd();
    if (chType == REC_INSERT)
        return p.Int(n) && p.Int(n) && p.Lines() && p.AtEnd();
    return false;
}

} // namespace

CJournalReader::CJournalReader(std::string_view bytes) : m_bytes(bytes)
{
    size_t nPos = 0;
    char chType = 0;
    std::string_view payload;
    if (!NextRecord(bytes, nPos, chType, payload) || chType != REC_HEADER || !ReadHeader(payload, m_header)) {
        // An empty file has no header either, but does not count as damaged.
        m_bDamaged = !bytes.empty();
        return;
    }
    m_bHeader = true;
    m_nHeaderEnd = nPos;
    ReadRecords(nPos);
}

void CJournalReader::ReadRecords(size_t nPos)
{
    // Without a snapshot this stays at the header's end, which makes Records(0) empty.
    m_nSnapshotEnd = nPos;
    char chType = 0;
    std::string_view payload;
    while (nPos < m_bytes.size()) {
        if (!NextRecord(m_bytes, nPos, chType, payload)) {
            m_bDamaged = true;
            return;
        }
        // A snapshot is only ever the first record after the header.
        if (chType == REC_SNAPSHOT && m_arrEdits.empty() && m_snapshot.empty()) {
            CPayload p(payload);
            if (!p.Lines() || !p.AtEnd()) {
                m_bDamaged = true;
                return;
            }
            // A sound snapshot holds at least a count and one length, so a non-empty view can
            // serve as the sign that there is one.
            m_snapshot = payload;
            m_nSnapshotEnd = nPos;
            continue;
        }
        if (chType == REC_SAVING) {
            CPayload p(payload);
            if (!p.U64(m_nSavingSize) || !p.U64(m_nSavingHash) || !p.AtEnd()) {
                m_bDamaged = true;
                return;
            }
            m_bSavingLast = true;
            continue;
        }
        if (!IsSoundEdit(chType, payload)) {
            m_bDamaged = true;
            return;
        }
        // An edit after a save means the saved file no longer holds everything recorded.
        m_bSavingLast = false;
        m_arrEdits.push_back({chType, payload, nPos});
    }
}

bool CJournalReader::ApplyEdit(CTextBuffer& buffer, const EDITRECORD& edit)
{
    CPayload p(edit.payload);
    int nLine = 0;
    int nChar = 0;
    p.Int(nLine);
    p.Int(nChar);
    if (edit.chType == REC_REMOVE) {
        int nLine2 = 0;
        int nChar2 = 0;
        p.Int(nLine2);
        p.Int(nChar2);
        return buffer.RemoveNoUndo(nullptr, nLine, nChar, nLine2, nChar2);
    }
    // Rest starts at the count of lines, just where CRecordLines expects to begin.
    CRecordLines lines(p.Rest());
    int nEndLine = 0;
    int nEndChar = 0;
    return buffer.InsertSegments(nullptr, nLine, nChar, lines, nEndLine, nEndChar);
}

// An edit whose positions lie outside the text is refused by the buffer
// before anything changes; the replay ends there.
size_t CJournalReader::Replay(CTextBuffer& buffer) const
{
    const bool bReadOnly = buffer.IsReadOnly();
    size_t nApplied = 0;
    try {
        if (HasSnapshot()) {
            buffer.CreateEmpty(m_header.nLineEnd);
            CRecordLines lines(m_snapshot);
            int nEndLine = 0;
            int nEndChar = 0;
            buffer.InsertSegments(nullptr, 0, 0, lines, nEndLine, nEndChar);
            // Must follow the insertion: the first line's bits are known only once Next has given
            // that line.
            buffer.RestoreLineEnd(0, lines.FirstLineEndBits());
        }
        buffer.SetReadOnlyFlag(false);
        for (const EDITRECORD& edit : m_arrEdits) {
            if (!ApplyEdit(buffer, edit))
                break;
            // Counted only after success, so an edit that is refused or throws is left out, and
            // the result can be passed to Records.
            ++nApplied;
        }
    } catch (const std::out_of_range&) {
    } catch (const std::length_error&) {
    }
    // Reached after a refused edit and after the two exceptions caught above as well, so the
    // caller's flag comes back in those cases too.
    buffer.SetReadOnlyFlag(bReadOnly);
    return nApplied;
}

std::string_view CJournalReader::Records(size_t nEdits) const
{
    // nEdits must not exceed EditCount(). With the header ending at 60, the snapshot at 200 and
    // the first edit at 229, Records(0) gives 140 bytes and Records(1) gives 169. Save records
    // between the chosen edits are included, one after the last of them is not.
    const size_t nEnd = nEdits == 0 ? m_nSnapshotEnd : m_arrEdits[nEdits - 1].nEnd;
    return m_bytes.substr(m_nHeaderEnd, nEnd - m_nHeaderEnd);
}
