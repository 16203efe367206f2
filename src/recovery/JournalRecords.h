#pragma once

#include "base/Geometry.h"
#include "recovery/RecoveryHeader.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/ContentHash.h"

#include <string>
#include <string_view>

// A recovery journal is a header record, then optionally a snapshot of the
// whole text, then one record per edit. The lines of a snapshot or an
// insertion are followed by a list of those whose line end is their own
// (not the document's), when there are any. Every record is its type byte, the
// payload's length (8 bytes), the payload, and a 4-byte checksum of all
// that, so that a file cut short or damaged is read up to its last sound
// record and never past it. Numbers are little-endian.
constexpr char REC_HEADER = 'H';
constexpr char REC_SNAPSHOT = 'S';
constexpr char REC_INSERT = 'I';
constexpr char REC_REMOVE = 'R';
constexpr char REC_SAVING = 'W';

void AppendHeaderRecord(std::string& strOut, const RECOVERYHEADER& header);
// The text between ptFrom and ptTo, just inserted into buffer.
void AppendInsertRecord(std::string& strOut, const CTextBuffer& buffer, CPoint ptFrom, CPoint ptTo);
void AppendRemoveRecord(std::string& strOut, CPoint ptFrom, CPoint ptTo);
// The text is being saved as nSize bytes of content hash nHash: a file that
// holds them afterwards holds everything recorded before.
void AppendSavingRecord(std::string& strOut, uint64_t nSize, uint64_t nHash);
// Writes the snapshot record of the whole text in slices, so that a big text
// can be written over several turns of the event loop. The text must not
// change from the first slice to the last.
class CSnapshotRecordWriter {
public:
    explicit CSnapshotRecordWriter(const CTextBuffer& buffer);

    // Hands over the next nBytes or so, in pieces; false at the first piece
    // refused.
    bool WriteSome(size_t nBytes, const CTextBuffer::WriteFunc& fnWrite);
    bool IsDone() const { return m_bDone; }

private:
    bool Send(const char* pch, size_t nLen, const CTextBuffer::WriteFunc& fnWrite);

    const CTextBuffer& m_buffer;
    CContentHash m_hash;
    std::string m_strPiece;
    std::string m_strLineEnds; // the lines with line ends of their own, as written after the lines
    // Where the next slice starts: a line, and how much of it is written.
    int m_nLine = 0;
    size_t m_nInLine = 0;
    bool m_bInLine = false;
    bool m_bDone = false;
};
