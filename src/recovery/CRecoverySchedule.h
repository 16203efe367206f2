#pragma once

#include "recovery/CEditRecorder.h"
#include "recovery/CRecoveryFile.h"
#include "textbuffer/FileIdentity.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CSnapshotRecordWriter;
class CTextBuffer;
class IRecoveryTimer;

// Keeps the unsaved edits of a text in its recovery file, so that a crash,
// a kill or a power cut loses none of them: a journal of the edits against
// the file the text came from (or a new untitled text), written within a
// second of each edit whether typing goes on or not (also while a save or
// a parse gives the event loop its turns), and replaced by a snapshot of the whole text once it
// outgrows the text (written over several turns of the event loop and
// synced by a worker thread, so that a big text never stalls typing).
// Decides when to write by the timer's clock and wake-ups alone.
class CRecoverySchedule {
public:
    CRecoverySchedule(CTextBuffer& buffer, IRecoveryTimer& timer);
    ~CRecoverySchedule();
    CRecoverySchedule(const CRecoverySchedule&) = delete;
    CRecoverySchedule& operator=(const CRecoverySchedule&) = delete;

    // Told of a write that failed, with its errno; the write is tried
    // again later.
    void SetOnFailure(std::function<void(int nError)> fnOnFailure) { m_fnOnFailure = std::move(fnOnFailure); }

    // The text is now the file strPath as identified by original, whose
    // bytes have the content hash nOriginalHash, or a new untitled text when
    // strPath is empty: edits are recorded against it from here on, and the
    // previous recovery file goes.
    void Restart(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash);
    // The text was recovered from the records of another file (a journal
    // over nBaseSize bytes of text): they are this file's first records,
    // and recording goes on from there. Flush then writes them.
    void Continue(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash,
                  std::string_view carried, uint64_t nBaseSize);
    // The edits are saved or given up: the recovery file goes.
    void Discard();
    // Writes the edits not written yet, now, waiting for a snapshot still
    // being written; false (errno set) when they could not be written.
    bool Flush();
    // Writes a snapshot of the whole text now, durable on return, for a
    // save that overwrites the file the journal's edits apply to; false
    // (errno set) when nothing is being recorded or it could not be written.
    bool WriteSnapshotNow();
    // Writes the edits not written yet, now, unless a snapshot is due or
    // under way, which the event loop's turns go on writing: before a save,
    // whose end the file of what was typed must outlive.
    void WritePending();
    // The text was written whole as the new file (nSize bytes of content
    // hash nHash), about to take its name: should the program be killed
    // before the recovery file goes, the next start knows the save was done.
    void NoteSaving(uint64_t nSize, uint64_t nHash);
    // A pass over the whole text is about to change most of its lines while
    // giving the event loop turns: its journal would be as long as the text
    // and held in memory meanwhile. Nothing is recorded or written until
    // EndRewrite, after which one snapshot of the text is due.
    void BeginRewrite();
    void EndRewrite();

    const std::string& FilePath() const { return m_file.Path(); }
    bool HasFile() const { return m_file.IsOpen(); }
    const std::string& OriginalPath() const { return m_strPath; }

    // The timer's wake-up.
    void OnTimer();

private:
    void OnPending();
    bool IsDeadlinePassed() const;
    void LookAgain();
    void StartRecording(uint64_t nJournalBytes, uint64_t nBaseSize);
    std::string HeaderRecord() const;
    void AfterWrite(bool bWritten);
    bool WriteRecords(std::string_view after = {});
    bool StartSnapshot();
    bool WriteSnapshotSlice(size_t nBytes);
    void DropSnapshot();
    bool EndSnapshot();

    CTextBuffer& m_buffer;
    IRecoveryTimer& m_timer;
    CEditRecorder m_recorder;
    CRecoveryFile m_file;
    std::function<void(int)> m_fnOnFailure;
    std::string m_strPath;
    FILEIDENTITY m_original;
    uint64_t m_nOriginalHash = 0;
    // Records of a recovered journal, written first when the file is made.
    std::string m_strCarried;
    // A snapshot being written slice by slice, and the text's edit count
    // when it started.
    std::unique_ptr<CSnapshotRecordWriter> m_pSnapshot;
    uint64_t m_nEditsAtSnapshot = 0;
    int m_nSnapshotTries = 0;
    // The edit count at the last look, and when the oldest edit not in the
    // file yet was made (-1: none).
    uint64_t m_nEditsAtLook = 0;
    int64_t m_nOldestUnwritten = -1;
};
