// The byte layout of the recovery journal's records and their checksums.

#include "recovery/JournalRecords.h"

#include "textbuffer/ContentHash.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// The lines of a run whose terminator is not the document's: each is the
// line's index within the run and its line-end bits, shifted down. The
// list follows the run's lines, and only when there is one.
using LineEndList = std::vector<std::pair<uint32_t, uint8_t>>;

void AddOwnLineEnd(LineEndList& arrEnds, const CTextBuffer& buffer, int nLine, uint32_t nIndex)
{
    if (const uint32_t dwBits = buffer.LineFlags(nLine) & LINE_END_MASK)
        arrEnds.emplace_back(nIndex, static_cast<uint8_t>(dwBits >> LINE_END_SHIFT));
}

void PutLineEnds(std::string& strOut, const LineEndList& arrEnds)
{
    if (arrEnds.empty())
        return;
    PutU32(strOut, uint32_t(arrEnds.size()));
    for (const auto& [nIndex, nBits] : arrEnds) {
        PutU32(strOut, nIndex);
        strOut.push_back(char(nBits));
    }
}

size_t BeginRecord(std::string& strOut, char chType)
{
    const size_t nStart = strOut.size();
    strOut.push_back(chType);
    strOut.append(8, '\0');
    return nStart;
}

void EndRecord(std::string& strOut, size_t nStart)
{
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
    PutU64(strOut, header.nOriginalHash);
    strOut.push_back(char(header.nLineEnd));
    strOut.push_back(char(header.bReadOnly ? 1 : 0));
    EndRecord(strOut, nStart);
}

// The inserted lines: the rest of the first line from ptFrom, the whole
// lines between, the start of the last line up to ptTo; then the new lines
// that did not take the document's line end (an undone removal's).
void AppendInsertRecord(std::string& strOut, const CTextBuffer& buffer, CPoint ptFrom, CPoint ptTo)
{
    const size_t nStart = BeginRecord(strOut, REC_INSERT);
    PutU32(strOut, uint32_t(ptFrom.y));
    PutU32(strOut, uint32_t(ptFrom.x));
    PutU32(strOut, uint32_t(ptTo.y - ptFrom.y + 1));
    LineEndList arrEnds;
    if (ptFrom.y == ptTo.y) {
        PutLine(strOut, buffer.LineChars(ptFrom.y) + ptFrom.x, ptTo.x - ptFrom.x);
    } else {
        PutLine(strOut, buffer.LineChars(ptFrom.y) + ptFrom.x, buffer.LineLength(ptFrom.y) - ptFrom.x);
        for (int i = ptFrom.y + 1; i < ptTo.y; ++i)
            PutLine(strOut, buffer.LineChars(i), buffer.LineLength(i));
        PutLine(strOut, buffer.LineChars(ptTo.y), ptTo.x);
        for (int i = ptFrom.y + 1; i <= ptTo.y; ++i)
            AddOwnLineEnd(arrEnds, buffer, i, uint32_t(i - ptFrom.y));
    }
    PutLineEnds(strOut, arrEnds);
    EndRecord(strOut, nStart);
}

void AppendRemoveRecord(std::string& strOut, CPoint ptFrom, CPoint ptTo)
{
    const size_t nStart = BeginRecord(strOut, REC_REMOVE);
    PutU32(strOut, uint32_t(ptFrom.y));
    PutU32(strOut, uint32_t(ptFrom.x));
    PutU32(strOut, uint32_t(ptTo.y));
    PutU32(strOut, uint32_t(ptTo.x));
    EndRecord(strOut, nStart);
}

void AppendSavingRecord(std::string& strOut, uint64_t nSize, uint64_t nHash)
{
    const size_t nStart = BeginRecord(strOut, REC_SAVING);
    PutU64(strOut, nSize);
    PutU64(strOut, nHash);
    EndRecord(strOut, nStart);
}

// Streamed, so that the text is never copied whole: the length is known
// beforehand and the checksum follows the payload.
CSnapshotRecordWriter::CSnapshotRecordWriter(const CTextBuffer& buffer) : m_buffer(buffer)
{
    const int nLines = buffer.LineCount();
    uint64_t nLen = 4;
    LineEndList arrEnds;
    for (int i = 0; i < nLines; ++i) {
        nLen += 4 + uint64_t(buffer.LineLength(i));
        AddOwnLineEnd(arrEnds, buffer, i, uint32_t(i));
    }
    PutLineEnds(m_strLineEnds, arrEnds);
    nLen += m_strLineEnds.size();
    m_strPiece.reserve(kSnapshotPiece + 64);
    m_strPiece.push_back(REC_SNAPSHOT);
    PutU64(m_strPiece, nLen);
    PutU32(m_strPiece, uint32_t(nLines));
}

// A slice may end inside a line: a line of 100 MB takes several.
bool CSnapshotRecordWriter::WriteSome(size_t nBytes, const CTextBuffer::WriteFunc& fnWrite)
{
    const int nLines = m_buffer.LineCount();
    size_t nSent = 0;
    while (m_nLine < nLines && nSent < nBytes) {
        const size_t nLineLen = size_t(m_buffer.LineLength(m_nLine));
        if (!m_bInLine) {
            PutU32(m_strPiece, uint32_t(nLineLen));
            nSent += 4;
            m_bInLine = true;
        }
        const size_t nTake = std::min(nLineLen - m_nInLine, nBytes - std::min(nBytes, nSent));
        const char* pch = m_buffer.LineChars(m_nLine) + m_nInLine;
        if (nTake >= kSnapshotPiece) {
            if (!Send(m_strPiece.data(), m_strPiece.size(), fnWrite) || !Send(pch, nTake, fnWrite))
                return false;
            m_strPiece.clear();
        } else {
            m_strPiece.append(pch, nTake);
            if (m_strPiece.size() >= kSnapshotPiece) {
                if (!Send(m_strPiece.data(), m_strPiece.size(), fnWrite))
                    return false;
                m_strPiece.clear();
            }
        }
        nSent += nTake;
        m_nInLine += nTake;
        if (m_nInLine == nLineLen) {
            ++m_nLine;
            m_nInLine = 0;
            m_bInLine = false;
        }
    }
    if (!m_strPiece.empty() && !Send(m_strPiece.data(), m_strPiece.size(), fnWrite))
        return false;
    m_strPiece.clear();
    if (m_nLine < nLines)
        return true;
    if (!m_strLineEnds.empty() && !Send(m_strLineEnds.data(), m_strLineEnds.size(), fnWrite))
        return false;
    PutU32(m_strPiece, uint32_t(m_hash.Value()));
    m_bDone = true;
    return fnWrite(m_strPiece.data(), m_strPiece.size());
}

bool CSnapshotRecordWriter::Send(const char* pch, size_t nLen, const CTextBuffer::WriteFunc& fnWrite)
{
    m_hash.Add(pch, nLen);
    return fnWrite(pch, nLen);
}
