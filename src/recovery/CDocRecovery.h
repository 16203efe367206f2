#pragma once

#include "platform/CTimer.h"
#include "recovery/CEditRecorder.h"
#include "recovery/CRecoveryFile.h"
#include "textbuffer/FileIdentity.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CJournalReader;
class CSnapshotRecordWriter;
class CTextBuffer;

// Keeps the unsaved edits of the document's text in a recovery file, so that
// a crash, a kill or a power cut loses none of them: a journal of the edits
// against the file the text came from (or a new untitled text), written
// within a second of each pause in typing and at least every few seconds
// while typing goes on, and replaced by a snapshot of the whole text once it
// outgrows the text (written over several turns of the event loop and
// synced by a worker thread, so that a big text never stalls typing). Offers the leftovers of earlier runs for recovery.
class CDocRecovery {
public:
    // Opens a file for a leftover that start-up recovers, or makes a new
    // untitled document for an empty path; false when that failed.
    using OpenFunc = std::function<bool(const std::string& strPath)>;

    explicit CDocRecovery(CTextBuffer& buffer);
    ~CDocRecovery();
    CDocRecovery(const CDocRecovery&) = delete;
    CDocRecovery& operator=(const CDocRecovery&) = delete;

    // The text is now the file strPath as identified by original, whose
    // bytes have the content hash nOriginalHash, or a new untitled text when
    // strPath is empty: edits are recorded against it from here on, and the
    // previous recovery file goes.
    void Restart(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash);
    // The edits are saved or given up: the recovery file goes.
    void Discard();
    // Writes the edits not written yet, now, waiting for a snapshot still
    // being written.
    void Flush();
    // A pass over the whole text is about to change most of its lines while
    // giving the event loop turns: its journal would be as long as the text
    // and held in memory meanwhile. Nothing is recorded or written until
    // EndRewrite, after which one snapshot of the text is due.
    void BeginRewrite();
    void EndRewrite();
    const std::string& FilePath() const { return m_file.Path(); }

    // Asks about each leftover of strPath (empty: of untitled texts), newest
    // first; true when one was recovered into the buffer, which then holds
    // its text, modified, and goes on recording from there.
    bool OfferLeftovers(const std::string& strPath);
    // Asks about the leftovers of any file, newest first, until one is taken.
    void OfferAtStartUp(const OpenFunc& fnOpen);

private:
    void OnPending();
    void OnTick();
    void StartRecording(uint64_t nJournalBytes, uint64_t nBaseSize);
    std::string HeaderRecord() const;
    void AfterWrite(bool bWritten);
    bool WriteRecords();
    bool StartSnapshot();
    bool WriteSnapshotSlice(size_t nBytes);
    void DropSnapshot();
    bool EndSnapshot();
    void ReportFailure(int nError);
    std::unique_ptr<CRecoveryFile> TakeAccepted(const std::string& strPath);
    static bool AskToRecover(CRecoveryFile& leftover, const std::string& strPath);
    static bool AskWithoutOriginal(CRecoveryFile& leftover, const CJournalReader& reader, int nReadError);
    bool Offer(CRecoveryFile& leftover, const std::string& strPath, bool bAsk);
    bool Recover(CRecoveryFile& leftover, const CJournalReader& reader, const std::string& strPath);

    CTextBuffer& m_buffer;
    CEditRecorder m_recorder;
    CRecoveryFile m_file;
    CTimer m_timer;
    std::string m_strPath;
    FILEIDENTITY m_original;
    uint64_t m_nOriginalHash = 0;
    // Records of a recovered journal, written first when the file is made.
    std::string m_strCarried;
    // A leftover the user chose at start-up, recovered once its file opens.
    std::unique_ptr<CRecoveryFile> m_pAccepted;
    std::string m_strAcceptedPath;
    // A snapshot being written slice by slice, and the text's edit count
    // when it started.
    std::unique_ptr<CSnapshotRecordWriter> m_pSnapshot;
    uint64_t m_nEditsAtSnapshot = 0;
    int m_nSnapshotTries = 0;
    uint64_t m_nEditsAtTick = 0;
    int m_nBusyTicks = 0;
    bool m_bFailureShown = false;
};
