#pragma once

#include "platform/Geometry.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/RecoveryHeader.h"

#include <string>
#include <string_view>

// A recovery journal is a header record, then optionally a snapshot of the
// whole text, then one record per edit. Every record is its type byte, the
// payload's length (8 bytes), the payload, and a 4-byte checksum of all
// that, so that a file cut short or damaged is read up to its last sound
// record and never past it. Numbers are little-endian.
constexpr char REC_HEADER = 'H';
constexpr char REC_SNAPSHOT = 'S';
constexpr char REC_INSERT = 'I';
constexpr char REC_REMOVE = 'R';

void AppendHeaderRecord(std::string& strOut, const RECOVERYHEADER& header);
// The text between ptFrom and ptTo, just inserted into buffer.
void AppendInsertRecord(std::string& strOut, const CTextBuffer& buffer, CPoint ptFrom, CPoint ptTo);
void AppendRemoveRecord(std::string& strOut, CPoint ptFrom, CPoint ptTo);
// The whole text, handed over in pieces; false at the first piece refused.
bool WriteSnapshotRecord(const CTextBuffer& buffer, const CTextBuffer::WriteFunc& fnWrite);
