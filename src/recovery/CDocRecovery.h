#pragma once

#include "framework/CTimer.h"
#include "recovery/CEventLoopTimer.h"
#include "recovery/CRecoveryFile.h"
#include "recovery/CRecoverySchedule.h"
#include "textbuffer/FileIdentity.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CJournalReader;
class CTextBuffer;

// The document's side of crash recovery: keeps its text's unsaved edits in
// a recovery file on the event loop's schedule (see CRecoverySchedule),
// tells the user once when they cannot be kept, and offers the leftovers
// of earlier runs for recovery.
class CDocRecovery {
public:
    // Opens a file for a leftover that start-up recovers, or makes a new
    // untitled document for an empty path; false when that failed.
    using OpenFunc = std::function<bool(const std::string& strPath)>;

    explicit CDocRecovery(CTextBuffer& buffer);
    ~CDocRecovery();
    CDocRecovery(const CDocRecovery&) = delete;
    CDocRecovery& operator=(const CDocRecovery&) = delete;

    // See CRecoverySchedule.
    void Restart(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash);
    void Discard() { m_schedule.Discard(); }
    void Flush() { m_schedule.Flush(); }
    bool WriteSnapshotNow() { return m_schedule.WriteSnapshotNow(); }
    void WritePending() { m_schedule.WritePending(); }
    void NoteSaving(uint64_t nSize, uint64_t nHash) { m_schedule.NoteSaving(nSize, nHash); }
    void BeginRewrite() { m_schedule.BeginRewrite(); }
    void EndRewrite() { m_schedule.EndRewrite(); }
    // Keeps the recorder rewriting while alive, so that a pass that throws
    // (out of memory) does not leave it recording nothing from then on.
    class CRewriteScope {
    public:
        explicit CRewriteScope(CDocRecovery& recovery) : m_recovery(recovery) { m_recovery.BeginRewrite(); }
        ~CRewriteScope() { m_recovery.EndRewrite(); }
        CRewriteScope(const CRewriteScope&) = delete;
        CRewriteScope& operator=(const CRewriteScope&) = delete;

    private:
        CDocRecovery& m_recovery;
    };
    const std::string& FilePath() const { return m_schedule.FilePath(); }

    // Asks about each leftover of strPath (empty: of untitled texts), newest
    // first; true when one was recovered into the buffer, which then holds
    // its text, modified, and goes on recording from there.
    bool OfferLeftovers(const std::string& strPath);
    // Asks about the leftovers of any file, newest first, until one is taken.
    void OfferAtStartUp(const OpenFunc& fnOpen);

private:
    void ReportFailure(int nError);
    std::unique_ptr<CRecoveryFile> TakeAccepted(const std::string& strPath);
    static bool AskToRecover(CRecoveryFile& leftover, const std::string& strPath);
    static bool AskWithoutOriginal(CRecoveryFile& leftover, const CJournalReader& reader, int nReadError);
    static bool AskChanged(CRecoveryFile& leftover, const CJournalReader& reader);
    static bool AskUntitled(CRecoveryFile& leftover, const std::string& strQuestion);
    bool Offer(std::unique_ptr<CRecoveryFile>& pLeftover, const std::string& strPath, bool bAsk);
    void RecoverAcceptedAsUntitled();
    bool Recover(CRecoveryFile& leftover, const CJournalReader& reader, const std::string& strPath);

    CTextBuffer& m_buffer;
    CEventLoopTimer m_timer;
    CRecoverySchedule m_schedule;
    // A leftover the user chose at start-up, recovered once its file opens,
    // or one whose file changed, recovered as a new untitled text once the
    // open that offered it is over.
    std::unique_ptr<CRecoveryFile> m_pAccepted;
    std::string m_strAcceptedPath;
    CTimer m_untitledTimer;
    bool m_bFailureShown = false;
};
