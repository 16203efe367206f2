/*
 * Turns edits and whole texts into the byte records of a recovery journal. Header, insert and
 * remove records are built at the end of a caller's string: BeginRecord leaves room for the
 * length, the payload is appended, and EndRecord fills in the length and adds the checksum. A
 * snapshot has the same layout but goes out through a callback in pieces, so its length is worked
 * out first and its hash is kept as the pieces leave.
 */
#include "textbuffer/JournalRecords.h"

#include "textbuffer/ContentHash.h"

namespace {

constexpr char kMagic[4] = {'Q', 'L', 'J', '1'};
// Pieces of a snapshot are handed over at about this size.
constexpr size_t kSnapshotPiece = size_t(64) << 10;

void PutU32(std::string& strOut, uint32_t n)
{
    const char arr[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    strOut.append(arr, 4);
}

void PutU64(std::string& strOut, uint64_t n)
{
    PutU32(strOut, uint32_t(n));
    PutU32(strOut, uint32_t(n >> 32));
}

void PutLine(std::string& strOut, const char* pch, int nLen)
{
    PutU32(strOut, uint32_t(nLen));
    strOut.append(pch, size_t(nLen));
}

// Returns an offset, not a pointer, because the string may move as the payload grows. The eight
// zeros hold the place of the length.
size_t BeginRecord(std::string& strOut, char chType)
{
    const size_t nStart = strOut.size();
    strOut.push_back(chType);
    strOut.append(8, '\0');
    return nStart;
}

void EndRecord(std::string& strOut, size_t nStart)
{
    // The 9 bytes are the type and the length field itself. The length must be in place before the
    // hash is taken, since the checksum covers it.
    const uint64_t nLen = strOut.size() - nStart - 9;
    for (int i = 0; i < 8; ++i)
        strOut[nStart + 1 + i] = char(nLen >> (8 * i));
    PutU32(strOut, uint32_t(CContentHash::Of(strOut.data() + nStart, strOut.size() - nStart)));
}

} // namespace

void AppendHeaderRecord(std::string& strOut, const RECOVERYHEADER& header)
{
    const size_t nStart = BeginRecord(strOut, REC_HEADER);
    strOut.append(kMagic, sizeof kMagic);
    PutU32(strOut, uint32_t(header.nPid));
    PutLine(strOut, header.strPath.data(), int(header.strPath.size()));
    PutU64(strOut, header.original.nSize);
    PutU64(strOut, uint64_t(header.original.nModifiedNs));
    PutU64(strOut, header.original.nHash);
    strOut.push_back(char(header.nLineEnd));
    strOut.push_back(char(header.bReadOnly ? 1 : 0));
    EndRecord(strOut, nStart);
}

// The inserted lines: the rest of the first line from ptFrom, the whole
// lines between, the start of the last line up to ptTo.
void AppendInsertRecord(std::string& strOut, const CTextBuffer& buffer, CPoint ptFrom, CPoint ptTo)
{
    // Reads the text back from the buffer, so it must run while the inserted text still stands
    // there. Breaking "xy" after the x by inserting "ab", a line break and "cd" gives ptFrom (1,
    // 0) and ptTo (2, 1): two pieces, "ab" and "cd".
    const size_t nStart = BeginRecord(strOut, REC_INSERT);
    PutU32(strOut, uint32_t(ptFrom.y));
    PutU32(strOut, uint32_t(ptFrom.x));
    PutU32(strOut, uint32_t(ptTo.y - ptFrom.y + 1));
    if (ptFrom.y == ptTo.y) {
        PutLine(strOut, buffer.LineChars(ptFrom.y) + ptFrom.x, ptTo.x - ptFrom.x);
    } else {
        PutLine(strOut, buffer.LineChars(ptFrom.y) + ptFrom.x, buffer.LineLength(ptFrom.y) - ptFrom.x);
        for (int i = ptFrom.y + 1; i < ptTo.y; ++i)
            PutLine(strOut, buffer.LineChars(i), buffer.LineLength(i));
        PutLine(strOut, buffer.LineChars(ptTo.y), ptTo.x);
    }
    EndRecord(strOut, nStart);
}

void AppendRemoveRecord(std::string& strOut, CPoint ptFrom, CPoint ptTo)
{
    // The payload is four numbers, 16 bytes, which makes the whole record 29 bytes with type,
    // length and checksum.
    const size_t nStart = BeginRecord(strOut, REC_REMOVE);
    PutU32(strOut, uint32_t(ptFrom.y));
    PutU32(strOut, uint32_t(ptFrom.x));
    PutU32(strOut, uint32_t(ptTo.y));
    PutU32(strOut, uint32_t(ptTo.x));
    EndRecord(strOut, nStart);
}

// Streamed, so that the text is never copied whole: the length is known
// beforehand and the checksum follows the payload.
bool WriteSnapshotRecord(const CTextBuffer& buffer, const CTextBuffer::WriteFunc& fnWrite)
{
    const int nLines = buffer.LineCount();
    // Four bytes for the line count, then four for each line's length beside its characters: lines
    // of 3 and 5 characters make 4 + 7 + 9 = 20. The buffer must not change before the second
    // pass, or the length already sent would be wrong.
    uint64_t nLen = 4;
    for (int i = 0; i < nLines; ++i)
        nLen += 4 + uint64_t(buffer.LineLength(i));
    CContentHash hash;
    // Type and length pass through here too, so the checksum covers them as in EndRecord.
    const auto fnSend = [&hash, &fnWrite](const char* pch, size_t n) {
        hash.Add(pch, n);
        return fnWrite(pch, n);
    };
    std::string strPiece;
    strPiece.reserve(kSnapshotPiece + 64);
    strPiece.push_back(REC_SNAPSHOT);
    PutU64(strPiece, nLen);
    PutU32(strPiece, uint32_t(nLines));
    for (int i = 0; i < nLines; ++i) {
        const int nLineLen = buffer.LineLength(i);
        PutU32(strPiece, uint32_t(nLineLen));
        // A long line is sent straight from the buffer. The pending piece, which ends with this
        // line's length, has to leave first to keep the order.
        if (size_t(nLineLen) >= kSnapshotPiece) {
            if (!fnSend(strPiece.data(), strPiece.size()) || !fnSend(buffer.LineChars(i), size_t(nLineLen)))
                return false;
            strPiece.clear();
            continue;
        }
        strPiece.append(buffer.LineChars(i), size_t(nLineLen));
        if (strPiece.size() >= kSnapshotPiece) {
            if (!fnSend(strPiece.data(), strPiece.size()))
                return false;
            strPiece.clear();
        }
    }
    if (!strPiece.empty() && !fnSend(strPiece.data(), strPiece.size()))
        return false;
    std::string strCheck;
    PutU32(strCheck, uint32_t(hash.Value()));
    // Sent past fnSend, as the checksum is not part of what it sums.
    return fnWrite(strCheck.data(), strCheck.size());
}
