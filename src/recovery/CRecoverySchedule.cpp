// When the journal and snapshots of unsaved edits are written, in slices that
// keep the window answering.

#include "recovery/CRecoverySchedule.h"

#include "recovery/IRecoveryTimer.h"
#include "recovery/JournalRecords.h"
#include "textbuffer/CTextBuffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// What was typed reaches the file at most kLatest milliseconds later (a
// margin under a second for a late timer): at the first look, kLook
// after the last, that finds no new edit, or at that deadline while typing
// goes on.
constexpr int kLook = 250;
constexpr int kLatest = 750;
// A snapshot is written this much per turn of the event loop; after this
// many tries spoilt by edits, or once the deadline has passed, at one go.
constexpr size_t kSnapshotSlice = size_t(4) << 20;
constexpr int kSnapshotTries = 3;
// After a failed write, the next try waits this long.
constexpr int kRetry = 10000;
// A journal may grow to the text's size, or this much for a small text,
// before a snapshot replaces it.
constexpr uint64_t kMinLimit = uint64_t(1) << 20;

} // namespace

CRecoverySchedule::CRecoverySchedule(CTextBuffer& buffer, IRecoveryTimer& timer)
    : m_buffer(buffer), m_timer(timer), m_recorder(buffer)
{
    m_recorder.SetOnPending([this] { OnPending(); });
}

CRecoverySchedule::~CRecoverySchedule()
{
    Discard();
}

void CRecoverySchedule::Restart(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash)
{
    Discard();
    m_strPath = strPath;
    m_original = original;
    m_nOriginalHash = nOriginalHash;
    StartRecording(0, original.nSize);
}

void CRecoverySchedule::Continue(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash,
                                 std::string_view carried, uint64_t nBaseSize)
{
    Discard();
    m_strPath = strPath;
    m_original = original;
    m_nOriginalHash = nOriginalHash;
    m_strCarried.assign(carried);
    StartRecording(m_strCarried.size(), nBaseSize);
}

void CRecoverySchedule::StartRecording(uint64_t nJournalBytes, uint64_t nBaseSize)
{
    m_recorder.Start(nJournalBytes, std::max(nBaseSize, kMinLimit));
}

void CRecoverySchedule::Discard()
{
    m_timer.Stop();
    m_nOldestUnwritten = -1;
    m_recorder.Stop();
    m_pSnapshot.reset();
    m_nSnapshotTries = 0;
    m_file.Remove();
    m_strCarried.clear();
}

// The first edit after a write starts the timer; typing itself never
// touches the timer again.
void CRecoverySchedule::OnPending()
{
    if (m_nOldestUnwritten < 0)
        m_nOldestUnwritten = m_timer.Now();
    if (m_timer.IsActive())
        return;
    m_nEditsAtLook = m_recorder.EditCount();
    m_timer.Start(kLook);
}

bool CRecoverySchedule::IsDeadlinePassed() const
{
    return m_nOldestUnwritten >= 0 && m_timer.Now() >= m_nOldestUnwritten + kLatest;
}

// Looks again at the next pause, or at the deadline if that comes first.
void CRecoverySchedule::LookAgain()
{
    const int64_t nLeft = m_nOldestUnwritten < 0 ? kLook : m_nOldestUnwritten + kLatest - m_timer.Now();
    m_timer.Start(int(std::clamp<int64_t>(nLeft, 0, kLook)));
}

void CRecoverySchedule::OnTimer()
{
    if (m_pSnapshot) {
        AfterWrite(WriteSnapshotSlice(kSnapshotSlice));
        return;
    }
    if (m_file.IsRewriting() && m_file.IsRewriteDone()) {
        AfterWrite(EndSnapshot() && WriteRecords());
        return;
    }
    // While the worker syncs a snapshot, edits follow it in the new file;
    // another snapshot waits for the end of this one.
    const bool bWaiting = m_file.IsRewriting() && m_recorder.IsSnapshotDue();
    if (bWaiting || (!m_recorder.HasPending() && !m_recorder.IsSnapshotDue())) {
        if (m_file.IsRewriting())
            m_timer.Start(kLook);
        return;
    }
    const uint64_t nEdits = m_recorder.EditCount();
    const bool bPaused = nEdits == m_nEditsAtLook;
    m_nEditsAtLook = nEdits;
    if (!bPaused && !IsDeadlinePassed()) {
        LookAgain();
        return;
    }
    AfterWrite(m_recorder.IsSnapshotDue() ? StartSnapshot() : WriteRecords());
}

bool CRecoverySchedule::Flush()
{
    if (!m_recorder.IsRecording())
        return true;
    DropSnapshot(); // written again at one go
    bool bWritten = !m_file.IsRewriting() || EndSnapshot();
    if (bWritten && m_recorder.IsSnapshotDue())
        bWritten = StartSnapshot() && WriteSnapshotSlice(SIZE_MAX) && (!m_file.IsRewriting() || EndSnapshot());
    bWritten = bWritten && WriteRecords();
    const int nError = errno;
    AfterWrite(bWritten);
    errno = nError;
    return bWritten;
}

bool CRecoverySchedule::WriteSnapshotNow()
{
    if (!m_recorder.IsRecording()) {
        errno = EINVAL;
        return false;
    }
    m_recorder.RequireSnapshot();
    return Flush();
}

void CRecoverySchedule::WritePending()
{
    if (m_recorder.IsRecording() && m_recorder.HasPending() && !m_recorder.IsSnapshotDue() && !m_pSnapshot)
        AfterWrite(WriteRecords());
}

void CRecoverySchedule::NoteSaving(uint64_t nSize, uint64_t nHash)
{
    if (!m_recorder.IsRecording() || m_recorder.IsSnapshotDue() || m_pSnapshot ||
        (!m_file.IsOpen() && !m_recorder.HasPending()))
        return;
    std::string strSaving;
    AppendSavingRecord(strSaving, nSize, nHash);
    AfterWrite(WriteRecords(strSaving));
}

// The slices of a snapshot follow each other at every turn of the event
// loop; a snapshot being synced is looked at every kLook.
void CRecoverySchedule::AfterWrite(bool bWritten)
{
    if (!bWritten) {
        if (m_fnOnFailure)
            m_fnOnFailure(errno);
        m_timer.Start(kRetry);
    } else if (m_pSnapshot) {
        m_timer.Start(0);
    } else if (m_file.IsRewriting()) {
        m_timer.Start(kLook);
    } else if (m_recorder.HasPending() || m_recorder.IsSnapshotDue()) {
        LookAgain();
    } else {
        m_timer.Stop();
    }
}

void CRecoverySchedule::BeginRewrite()
{
    // What was typed before goes to the file first, unless a snapshot is
    // due or under way, which holds it.
    if (m_recorder.IsRecording() && m_recorder.HasPending() && !m_pSnapshot)
        AfterWrite(WriteRecords());
    m_timer.Stop();
    m_recorder.RequireSnapshot();
}

void CRecoverySchedule::EndRewrite()
{
    if (m_recorder.IsRecording())
        OnPending();
}

std::string CRecoverySchedule::HeaderRecord() const
{
    RECOVERYHEADER header;
    header.nPid = static_cast<int32_t>(getpid());
    header.strPath = m_strPath;
    header.original = m_original;
    header.nOriginalHash = m_nOriginalHash;
    header.nLineEnd = m_buffer.LineEndStyle();
    header.bReadOnly = m_buffer.IsReadOnly();
    std::string strBytes;
    AppendHeaderRecord(strBytes, header);
    return strBytes;
}

bool CRecoverySchedule::WriteRecords(std::string_view after)
{
    std::string strBytes;
    if (!m_file.IsOpen())
        strBytes = HeaderRecord() + m_strCarried;
    m_recorder.TakePending(strBytes);
    strBytes.append(after);
    bool bWritten = false;
    if (m_file.IsRewriting())
        bWritten = m_file.AppendToRewrite(strBytes); // a crash leaves the new file whole
    else if (m_file.IsOpen())
        bWritten = m_file.Append(strBytes);
    else
        bWritten = m_file.Create(CRecoveryFile::KeyOf(m_strPath), strBytes);
    if (bWritten) {
        m_strCarried.clear();
        m_nOldestUnwritten = -1;
        return true;
    }
    const int nError = errno;
    m_recorder.RequireSnapshot(); // what was taken is not in the file
    errno = nError;
    return false;
}

// The snapshot is written in slices over several turns of the event loop,
// which must all see the same text: an edit meanwhile starts it again at
// the next pause, and after a few such tries it is written at one go. Only
// the system's cache is filled here; a worker waits for the disk.
bool CRecoverySchedule::StartSnapshot()
{
    if (!m_file.IsOpen() && !m_file.Create(CRecoveryFile::KeyOf(m_strPath), {}))
        return false;
    const std::string strHeader = HeaderRecord();
    if (!m_file.StartRewrite() || !m_file.WriteRewrite(strHeader.data(), strHeader.size())) {
        const int nError = errno;
        m_file.AbandonRewrite();
        errno = nError;
        return false;
    }
    m_pSnapshot = std::make_unique<CSnapshotRecordWriter>(m_buffer);
    m_nEditsAtSnapshot = m_recorder.EditCount();
    return (m_nSnapshotTries < kSnapshotTries && !IsDeadlinePassed()) || WriteSnapshotSlice(SIZE_MAX);
}

bool CRecoverySchedule::WriteSnapshotSlice(size_t nBytes)
{
    if (!m_pSnapshot)
        return true;
    if (m_recorder.EditCount() != m_nEditsAtSnapshot) {
        DropSnapshot();
        ++m_nSnapshotTries;
        m_nEditsAtLook = m_recorder.EditCount();
        return true;
    }
    const bool bWritten = m_pSnapshot->WriteSome(
        nBytes, [this](const char* pch, size_t nLen) { return m_file.WriteRewrite(pch, nLen); });
    if (!bWritten) {
        const int nError = errno;
        DropSnapshot();
        errno = nError;
        return false;
    }
    if (!m_pSnapshot->IsDone())
        return true;
    m_pSnapshot.reset();
    if (!m_file.CommitRewrite())
        return false;
    m_nSnapshotTries = 0;
    m_strCarried.clear();
    m_nOldestUnwritten = -1;
    StartRecording(0, m_file.RewriteSize());
    return true;
}

void CRecoverySchedule::DropSnapshot()
{
    if (!m_pSnapshot)
        return;
    m_pSnapshot.reset();
    m_file.AbandonRewrite();
}

// The edits made while it was written describe the text only after it: if
// it failed, a new snapshot is due.
bool CRecoverySchedule::EndSnapshot()
{
    if (m_file.FinishRewrite())
        return true;
    const int nError = errno;
    m_recorder.RequireSnapshot();
    errno = nError;
    return false;
}
