#pragma once

#include "recovery/RecoveryHeader.h"

#include <cstddef>
#include <string_view>
#include <vector>

class CTextBuffer;

// Reads a recovery journal (see JournalRecords.h) from its bytes, which must
// outlive the reader: the header, the snapshot if there is one, and the
// edits up to the first record that is cut short, fails its checksum or
// does not make sense. Nothing after that record is ever used.
class CJournalReader {
public:
    explicit CJournalReader(std::string_view bytes);

    // False when not even the header could be read: nothing to recover.
    bool HasHeader() const { return m_bHeader; }
    const RECOVERYHEADER& Header() const { return m_header; }
    bool HasSnapshot() const { return !m_snapshot.empty(); }
    // Something after the last sound record was left unread.
    bool IsDamaged() const { return m_bDamaged; }
    size_t EditCount() const { return m_arrEdits.size(); }
    // The last record tells of a save as SavedSize() bytes of content hash
    // SavedHash(): a file holding those bytes holds all that was recorded.
    bool EndsWithSave() const { return m_bSavingLast; }
    uint64_t SavedSize() const { return m_nSavingSize; }
    uint64_t SavedHash() const { return m_nSavingHash; }

    // Rebuilds the text in buffer: from the snapshot when there is one,
    // otherwise from the text the buffer holds (the original file's), then
    // applies the edits in order, stopping at the first that does not fit
    // the text. The number of edits applied. The read-only state is kept.
    size_t Replay(CTextBuffer& buffer) const;
    // The records after the header: the snapshot and the first nEdits edits,
    // for a new journal to go on from.
    std::string_view Records(size_t nEdits) const;
    // How many bytes from the start of the file hold the header, the
    // snapshot and the first nEdits edits.
    size_t SoundLength(size_t nEdits) const { return m_nHeaderEnd + Records(nEdits).size(); }

private:
    struct EDITRECORD {
        char chType;
        std::string_view payload;
        size_t nEnd; // offset just after the record
    };

    void ReadRecords(size_t nPos);
    static bool ApplyEdit(CTextBuffer& buffer, const EDITRECORD& edit);

    std::string_view m_bytes;
    bool m_bHeader = false;
    bool m_bDamaged = false;
    bool m_bSavingLast = false;
    uint64_t m_nSavingSize = 0;
    uint64_t m_nSavingHash = 0;
    RECOVERYHEADER m_header;
    size_t m_nHeaderEnd = 0;
    std::string_view m_snapshot;
    size_t m_nSnapshotEnd = 0;
    std::vector<EDITRECORD> m_arrEdits;
};
