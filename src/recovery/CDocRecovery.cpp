#include "recovery/CDocRecovery.h"

#include "platform/CInputHold.h"
#include "platform/Prompts.h"
#include "recovery/CJournalReader.h"
#include "recovery/JournalRecords.h"
#include "res/StringTable.h"
#include "textbuffer/CTextBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

// The pending edits are looked at this often (milliseconds); they are
// written at the first look that finds no new edit, and after kBusyTicks
// looks while typing goes on.
constexpr int kTick = 500;
constexpr int kBusyTicks = 5;
// A snapshot is written this much per turn of the event loop; after this
// many tries spoilt by edits, at one go.
constexpr size_t kSnapshotSlice = size_t(4) << 20;
constexpr int kSnapshotTries = 3;
// After a failed write, the next try waits this long.
constexpr int kRetry = 10000;
// A journal may grow to the text's size, or this much for a small text,
// before a snapshot replaces it.
constexpr uint64_t kMinLimit = uint64_t(1) << 20;

std::string TimeText(int64_t nTimeNs)
{
    const time_t t = static_cast<time_t>(nTimeNs / 1000000000);
    struct tm local;
    char szText[64] = "";
    if (localtime_r(&t, &local))
        std::strftime(szText, sizeof szText, "%Y-%m-%d %H:%M:%S", &local);
    return szText;
}

std::string NameOf(const std::string& strPath)
{
    return strPath.empty() ? LoadResString(AFX_IDS_UNTITLED) : strPath;
}

// 0 when the file at strPath can be opened for reading, or why not.
int ReadError(const std::string& strPath)
{
    const int fd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    const int nError = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    close(fd);
    return nError;
}

// The journal's edits were made on the bytes the buffer loaded. The journal
// records the original's size and time only.
bool IsOriginalOf(const RECOVERYHEADER& header, const CTextBuffer& buffer)
{
    const FILEIDENTITY& loaded = buffer.LoadedFile();
    return header.original.nSize == loaded.nSize && header.original.nModifiedNs == loaded.nModifiedNs &&
           header.nOriginalHash == buffer.LoadedHash();
}

} // namespace

CDocRecovery::CDocRecovery(CTextBuffer& buffer)
    : m_buffer(buffer), m_recorder(buffer), m_timer([this] { OnTick(); })
{
    m_recorder.SetOnPending([this] { OnPending(); });
}

CDocRecovery::~CDocRecovery()
{
    Discard();
}

void CDocRecovery::Restart(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash)
{
    Discard();
    m_strPath = strPath;
    m_original = original;
    m_nOriginalHash = nOriginalHash;
    m_bFailureShown = false;
    StartRecording(0, original.nSize);
}

void CDocRecovery::StartRecording(uint64_t nJournalBytes, uint64_t nBaseSize)
{
    m_recorder.Start(nJournalBytes, std::max(nBaseSize, kMinLimit));
}

void CDocRecovery::Discard()
{
    m_timer.Stop();
    m_recorder.Stop();
    m_pSnapshot.reset();
    m_nSnapshotTries = 0;
    m_file.Remove();
    m_strCarried.clear();
}

// The first edit after a write starts the timer; typing itself never
// touches the timer again.
void CDocRecovery::OnPending()
{
    if (m_timer.IsActive())
        return;
    m_nEditsAtTick = m_recorder.EditCount();
    m_nBusyTicks = 0;
    m_timer.Start(kTick);
}

void CDocRecovery::OnTick()
{
    if (m_pSnapshot) {
        AfterWrite(WriteSnapshotSlice(kSnapshotSlice));
        return;
    }
    if (m_file.IsRewriting()) {
        if (m_file.IsRewriteDone())
            AfterWrite(EndSnapshot() && WriteRecords());
        return;
    }
    // A parse or a save is under way and gives the loop turns: write when
    // it is over.
    if (CInputHold::IsHeld())
        return;
    if (!m_recorder.HasPending() && !m_recorder.IsSnapshotDue()) {
        m_timer.Stop();
        return;
    }
    const uint64_t nEdits = m_recorder.EditCount();
    const bool bPaused = nEdits == m_nEditsAtTick;
    m_nEditsAtTick = nEdits;
    if (!bPaused && ++m_nBusyTicks < kBusyTicks)
        return;
    m_nBusyTicks = 0;
    AfterWrite(m_recorder.IsSnapshotDue() ? StartSnapshot() : WriteRecords());
}

void CDocRecovery::Flush()
{
    if (!m_recorder.IsRecording())
        return;
    DropSnapshot(); // written again at one go
    bool bWritten = !m_file.IsRewriting() || EndSnapshot();
    if (bWritten && m_recorder.IsSnapshotDue())
        bWritten = StartSnapshot() && WriteSnapshotSlice(SIZE_MAX) && (!m_file.IsRewriting() || EndSnapshot());
    AfterWrite(bWritten && WriteRecords());
}

// The slices of a snapshot follow each other at every turn of the event
// loop; a snapshot being synced is looked at every tick.
void CDocRecovery::AfterWrite(bool bWritten)
{
    if (!bWritten) {
        ReportFailure(errno);
        m_timer.Start(kRetry);
    } else if (m_pSnapshot) {
        m_timer.Start(0);
    } else if (m_file.IsRewriting() || m_recorder.HasPending() || m_recorder.IsSnapshotDue()) {
        m_timer.Start(kTick);
    } else {
        m_timer.Stop();
    }
}

void CDocRecovery::BeginRewrite()
{
    // What was typed before goes to the file first, unless a snapshot is
    // due or under way, which holds it.
    if (m_recorder.IsRecording() && m_recorder.HasPending() && !m_pSnapshot && !m_file.IsRewriting())
        AfterWrite(WriteRecords());
    m_timer.Stop();
    m_recorder.RequireSnapshot();
}

void CDocRecovery::EndRewrite()
{
    if (m_recorder.IsRecording())
        OnPending();
}

std::string CDocRecovery::HeaderRecord() const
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

bool CDocRecovery::WriteRecords()
{
    std::string strBytes;
    if (!m_file.IsOpen())
        strBytes = HeaderRecord() + m_strCarried;
    m_recorder.TakePending(strBytes);
    const bool bWritten = m_file.IsOpen() ? m_file.Append(strBytes)
                                          : m_file.Create(CRecoveryFile::KeyOf(m_strPath), strBytes);
    if (bWritten) {
        m_strCarried.clear();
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
bool CDocRecovery::StartSnapshot()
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
    return m_nSnapshotTries < kSnapshotTries || WriteSnapshotSlice(SIZE_MAX);
}

bool CDocRecovery::WriteSnapshotSlice(size_t nBytes)
{
    if (!m_pSnapshot)
        return true;
    if (m_recorder.EditCount() != m_nEditsAtSnapshot) {
        DropSnapshot();
        ++m_nSnapshotTries;
        m_nEditsAtTick = m_recorder.EditCount();
        m_nBusyTicks = 0;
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
    StartRecording(0, m_file.RewriteSize());
    return true;
}

void CDocRecovery::DropSnapshot()
{
    if (!m_pSnapshot)
        return;
    m_pSnapshot.reset();
    m_file.AbandonRewrite();
}

// The edits made while it was written describe the text only after it: if
// it failed, a new snapshot is due.
bool CDocRecovery::EndSnapshot()
{
    if (m_file.FinishRewrite())
        return true;
    const int nError = errno;
    m_recorder.RequireSnapshot();
    errno = nError;
    return false;
}

// Told once per document: a message at every try would stop the typing.
void CDocRecovery::ReportFailure(int nError)
{
    if (m_bFailureShown)
        return;
    m_bFailureShown = true;
    AfxMessageBox(FormatPrompt(IDS_RECOVER_NOT_WRITTEN, NameOf(m_strPath), std::strerror(nError)),
                  MB_OK | MB_ICONWARNING);
}

// --- recovering ---

bool CDocRecovery::OfferLeftovers(const std::string& strPath)
{
    if (std::unique_ptr<CRecoveryFile> pAccepted = TakeAccepted(strPath)) {
        if (Offer(*pAccepted, strPath, false))
            return true;
    }
    for (const auto& pLeftover : CRecoveryFile::FindLeftovers(CRecoveryFile::KeyOf(strPath))) {
        if (Offer(*pLeftover, strPath, true))
            return true;
    }
    return false;
}

void CDocRecovery::OfferAtStartUp(const OpenFunc& fnOpen)
{
    for (auto& pLeftover : CRecoveryFile::FindLeftovers({})) {
        std::string strBytes;
        if (!pLeftover->ReadAll(strBytes))
            continue;
        const CJournalReader reader(strBytes);
        if (!reader.HasHeader()) {
            pLeftover->Remove();
            continue;
        }
        std::string strOpen = reader.Header().strPath;
        const int nReadError = strOpen.empty() ? 0 : ReadError(strOpen);
        if (nReadError == 0 ? !AskToRecover(*pLeftover, strOpen)
                            : !AskWithoutOriginal(*pLeftover, reader, nReadError))
            continue;
        if (nReadError != 0)
            strOpen.clear(); // its snapshot becomes a new untitled text
        m_pAccepted = std::move(pLeftover);
        m_strAcceptedPath = strOpen;
        // Opening a file offers its leftovers, the accepted one first;
        // a new untitled text has to be offered it here.
        if (fnOpen(strOpen) && strOpen.empty())
            OfferLeftovers({});
        m_pAccepted.reset();
        return;
    }
}

// Only a plain No gives the edits up; a prompt closed otherwise asks again
// next time.
bool CDocRecovery::AskToRecover(CRecoveryFile& leftover, const std::string& strPath)
{
    const int nAnswer = AfxMessageBox(
        FormatPrompt(IDS_RECOVER_ASK, NameOf(strPath), TimeText(leftover.ModifiedTime())), MB_YESNO | MB_ICONQUESTION);
    if (nAnswer == IDNO)
        leftover.Remove();
    return nAnswer == IDYES;
}

// The original may be deleted, or on a drive not mounted yet. A snapshot
// needs no original: it is offered as a new untitled text. A journal can
// only wait for its original; unless the user gives it up, it is set aside
// and not asked about again until the original can be read or is opened.
bool CDocRecovery::AskWithoutOriginal(CRecoveryFile& leftover, const CJournalReader& reader, int nReadError)
{
    if (leftover.IsSetAside())
        return false;
    const std::string& strPath = reader.Header().strPath;
    const std::string strTime = TimeText(leftover.ModifiedTime());
    const std::string strUnreadable = FormatPrompt(IDS_RECOVER_UNREADABLE, strPath, std::strerror(nReadError));
    if (reader.HasSnapshot()) {
        const int nAnswer = AfxMessageBox(strUnreadable + "\n\n" + FormatPrompt(IDS_RECOVER_ASK_UNTITLED, strPath, strTime),
                                          MB_YESNO | MB_ICONQUESTION);
        if (nAnswer == IDNO)
            leftover.Remove();
        return nAnswer == IDYES;
    }
    const int nAnswer = AfxMessageBox(strUnreadable + "\n\n" + FormatPrompt(IDS_RECOVER_ASK_DISCARD, strPath, strTime),
                                      MB_YESNO | MB_ICONWARNING);
    if (nAnswer == IDYES)
        leftover.Remove();
    else if (nAnswer == IDNO)
        leftover.SetAside();
    return false;
}

std::unique_ptr<CRecoveryFile> CDocRecovery::TakeAccepted(const std::string& strPath)
{
    if (!m_pAccepted || m_strAcceptedPath != strPath)
        return nullptr;
    return std::move(m_pAccepted);
}

bool CDocRecovery::Offer(CRecoveryFile& leftover, const std::string& strPath, bool bAsk)
{
    std::string strBytes;
    if (!leftover.ReadAll(strBytes))
        return false;
    const CJournalReader reader(strBytes);
    if (!reader.HasHeader()) {
        leftover.Remove(); // not even its header was written: nothing to recover
        return false;
    }
    const RECOVERYHEADER& header = reader.Header();
    if (bAsk && header.strPath != strPath)
        return false; // another file whose path has the same hash
    if (!reader.HasSnapshot() && !strPath.empty() && !IsOriginalOf(header, m_buffer)) {
        AfxMessageBox(FormatPrompt(IDS_RECOVER_CHANGED, strPath, TimeText(leftover.ModifiedTime())),
                      MB_OK | MB_ICONWARNING);
        leftover.Remove();
        return false;
    }
    if (bAsk && !AskToRecover(leftover, strPath))
        return false;
    return Recover(leftover, reader, strPath);
}

// The recovered text goes on being recorded: the sound records of the
// leftover are carried into this process's own file, and the leftover is
// deleted only once they are safe there.
bool CDocRecovery::Recover(CRecoveryFile& leftover, const CJournalReader& reader, const std::string& strPath)
{
    Discard();
    const size_t nApplied = reader.Replay(m_buffer);
    if (reader.IsDamaged() || nApplied < reader.EditCount()) {
        const std::string strWhere =
            std::to_string(reader.SoundLength(nApplied)) + " of " + std::to_string(leftover.Size());
        AfxMessageBox(FormatPrompt(IDS_RECOVER_DAMAGED, NameOf(reader.Header().strPath), strWhere),
                      MB_OK | MB_ICONWARNING);
    }
    if (nApplied == 0 && !reader.HasSnapshot()) {
        leftover.Remove();
        return false;
    }
    m_strPath = strPath;
    m_original = strPath.empty() ? FILEIDENTITY() : reader.Header().original;
    m_nOriginalHash = strPath.empty() ? 0 : reader.Header().nOriginalHash;
    m_strCarried.assign(reader.Records(nApplied));
    m_bFailureShown = false;
    StartRecording(m_strCarried.size(), reader.HasSnapshot() ? reader.Records(0).size() : m_original.nSize);
    Flush();
    if (m_file.IsOpen())
        leftover.Remove();
    m_buffer.SetDirty(true);
    return true;
}
