// The document's side of crash recovery: the schedule's failures told once, and
// the recovery prompt.

#include "recovery/CDocRecovery.h"

#include "framework/CFrameWnd.h"
#include "framework/CInputHold.h"
#include "framework/CWinApp.h"
#include "platform/Prompts.h"
#include "recovery/CJournalReader.h"
#include "res/StringTable.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/ContentHash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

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

// The journal's edits were made on the bytes the buffer loaded: the same
// content, whatever the file's time says.
bool IsOriginalOf(const RECOVERYHEADER& header, const CTextBuffer& buffer)
{
    return header.original.nSize == buffer.LoadedFile().nSize && header.nOriginalHash == buffer.LoadedHash();
}

// Whether the file at strPath holds nSize bytes of content hash nHash,
// reading no more than one byte past them: what stands there now may be a
// device that never ends.
bool HoldsBytes(const std::string& strPath, uint64_t nSize, uint64_t nHash)
{
    const int fd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    CContentHash hash;
    std::vector<char> arrPiece(size_t(1) << 20);
    uint64_t nRead = 0;
    ssize_t n = 0;
    while (nRead <= nSize && ((n = read(fd, arrPiece.data(), arrPiece.size())) > 0 || (n < 0 && errno == EINTR))) {
        if (n > 0) {
            hash.Add(arrPiece.data(), size_t(n));
            nRead += uint64_t(n);
        }
    }
    close(fd);
    return n == 0 && nRead == nSize && hash.Value() == nHash;
}

// Whether the file still holds the bytes the journal was made on, before it
// is opened: a file of another size does not; one with the recorded time
// may (opening it tells); one only touched is read to tell.
bool MayHoldOriginal(const RECOVERYHEADER& header)
{
    FILEIDENTITY now;
    if (!ReadFileIdentity(header.strPath.c_str(), now) || now.nSize != header.original.nSize)
        return false;
    return now.nModifiedNs == header.original.nModifiedNs ||
           HoldsBytes(header.strPath, header.original.nSize, header.nOriginalHash);
}

// A save was killed after its new file took the name, before the recovery
// file went: the file holds everything recorded.
bool WasSaved(const CJournalReader& reader)
{
    return reader.EndsWithSave() && !reader.Header().strPath.empty() &&
           HoldsBytes(reader.Header().strPath, reader.SavedSize(), reader.SavedHash());
}

// A snapshot's new file is whole when its snapshot record is.
bool IsWholeJournal(std::string_view bytes)
{
    const CJournalReader reader(bytes);
    return reader.HasHeader() && reader.HasSnapshot();
}

} // namespace

CDocRecovery::CDocRecovery(CTextBuffer& buffer)
    : m_buffer(buffer), m_timer([this] { m_schedule.OnTimer(); }), m_schedule(buffer, m_timer),
      m_untitledTimer([this] { RecoverAcceptedAsUntitled(); })
{
    m_schedule.SetOnFailure([this](int nError) { ReportFailure(nError); });
}

CDocRecovery::~CDocRecovery() = default;

void CDocRecovery::Restart(const std::string& strPath, const FILEIDENTITY& original, uint64_t nOriginalHash)
{
    m_bFailureShown = false;
    m_schedule.Restart(strPath, original, nOriginalHash);
}

// Told once per document: a message at every try would stop the typing.
void CDocRecovery::ReportFailure(int nError)
{
    // A save or a parse holds the input, a message box would wait for it:
    // the next try, once it is over, tells.
    if (m_bFailureShown || CInputHold::IsHeld())
        return;
    m_bFailureShown = true;
    AfxMessageBox(FormatPrompt(IDS_RECOVER_NOT_WRITTEN, NameOf(m_schedule.OriginalPath()), std::strerror(nError)),
                  MB_OK | MB_ICONWARNING);
}

// --- recovering ---

bool CDocRecovery::OfferLeftovers(const std::string& strPath)
{
    if (std::unique_ptr<CRecoveryFile> pAccepted = TakeAccepted(strPath)) {
        if (Offer(pAccepted, strPath, false))
            return true;
    }
    for (auto& pLeftover : CRecoveryFile::FindLeftovers(CRecoveryFile::KeyOf(strPath), IsWholeJournal)) {
        if (Offer(pLeftover, strPath, true))
            return true;
    }
    return false;
}

void CDocRecovery::OfferAtStartUp(const OpenFunc& fnOpen)
{
    // A text chosen while the file on the command line opened comes first.
    if (m_pAccepted) {
        RecoverAcceptedAsUntitled();
        return;
    }
    for (auto& pLeftover : CRecoveryFile::FindLeftovers({}, IsWholeJournal)) {
        std::string strBytes;
        if (!pLeftover->ReadAll(strBytes))
            continue;
        const CJournalReader reader(strBytes);
        if (!reader.HasHeader()) {
            pLeftover->Remove();
            continue;
        }
        if (WasSaved(reader)) {
            pLeftover->Remove();
            continue;
        }
        std::string strOpen = reader.Header().strPath;
        const int nReadError = strOpen.empty() ? 0 : ReadError(strOpen);
        const bool bChanged = !strOpen.empty() && nReadError == 0 && !MayHoldOriginal(reader.Header());
        bool bTake = false;
        if (nReadError != 0)
            bTake = AskWithoutOriginal(*pLeftover, reader, nReadError);
        else if (bChanged)
            bTake = !pLeftover->IsSetAside() && AskChanged(*pLeftover, reader);
        else
            bTake = AskToRecover(*pLeftover, strOpen);
        if (!bTake)
            continue;
        if (nReadError != 0 || bChanged)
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
    if (reader.HasSnapshot())
        return AskUntitled(leftover, strUnreadable + "\n\n" + FormatPrompt(IDS_RECOVER_ASK_UNTITLED, strPath, strTime));
    const int nAnswer = AfxMessageBox(strUnreadable + "\n\n" + FormatPrompt(IDS_RECOVER_ASK_DISCARD, strPath, strTime),
                                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (nAnswer == IDYES)
        leftover.Remove();
    else if (nAnswer == IDNO)
        leftover.SetAside();
    return false;
}

// Another program changed the original since: the edits no longer fit it.
// A snapshot is offered as a new untitled text; a journal is set aside,
// where the user is told, and goes only if the user says so. Set aside, it
// is asked about again only when its original is opened.
bool CDocRecovery::AskChanged(CRecoveryFile& leftover, const CJournalReader& reader)
{
    const std::string& strPath = reader.Header().strPath;
    const std::string strTime = TimeText(leftover.ModifiedTime());
    const std::string strChanged = FormatPrompt(IDS_RECOVER_CHANGED, strPath);
    if (reader.HasSnapshot())
        return AskUntitled(leftover, strChanged + "\n\n" + FormatPrompt(IDS_RECOVER_ASK_UNTITLED, strPath, strTime));
    leftover.SetAside();
    const int nAnswer = AfxMessageBox(strChanged + "\n\n" + FormatPrompt(IDS_RECOVER_ASK_KEPT, leftover.Path(), strTime),
                                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (nAnswer == IDYES)
        leftover.Remove();
    return false;
}

bool CDocRecovery::AskUntitled(CRecoveryFile& leftover, const std::string& strQuestion)
{
    const int nAnswer = AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION);
    if (nAnswer == IDNO)
        leftover.Remove();
    return nAnswer == IDYES;
}

std::unique_ptr<CRecoveryFile> CDocRecovery::TakeAccepted(const std::string& strPath)
{
    if (!m_pAccepted || m_strAcceptedPath != strPath)
        return nullptr;
    return std::move(m_pAccepted);
}

bool CDocRecovery::Offer(std::unique_ptr<CRecoveryFile>& pLeftover, const std::string& strPath, bool bAsk)
{
    CRecoveryFile& leftover = *pLeftover;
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
    if (!strPath.empty() && reader.EndsWithSave() && reader.SavedSize() == m_buffer.LoadedFile().nSize &&
        reader.SavedHash() == m_buffer.LoadedHash()) {
        leftover.Remove(); // a save killed once its file was in place
        return false;
    }
    if (!strPath.empty() && !IsOriginalOf(header, m_buffer)) {
        // The file opens as it is now; the text recorded, if the user
        // wants it, comes next as a new untitled document.
        if (AskChanged(leftover, reader)) {
            m_pAccepted = std::move(pLeftover);
            m_strAcceptedPath.clear();
            m_untitledTimer.Start(0);
        }
        return false;
    }
    if (bAsk && !AskToRecover(leftover, strPath))
        return false;
    return Recover(leftover, reader, strPath);
}

void CDocRecovery::RecoverAcceptedAsUntitled()
{
    m_untitledTimer.Stop();
    // The file's tree is being read: New would abandon it, and the text
    // recovered waits until the file is open.
    if (CInputHold::HoldsEdits()) {
        CInputHold::DeferEdit(CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr,
                              [this] { RecoverAcceptedAsUntitled(); });
        return;
    }
    CFrameWnd* pFrame = CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr;
    if (m_pAccepted && pFrame && pFrame->ExecuteCommand(ID_FILE_NEW) && m_schedule.OriginalPath().empty())
        OfferLeftovers({});
    m_pAccepted.reset();
}

// The recovered text goes on being recorded: the sound records of the
// leftover are carried into this process's own file, and the leftover is
// deleted only once they are safe there.
bool CDocRecovery::Recover(CRecoveryFile& leftover, const CJournalReader& reader, const std::string& strPath)
{
    m_schedule.Discard();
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
    const RECOVERYHEADER& header = reader.Header();
    const FILEIDENTITY original = strPath.empty() ? FILEIDENTITY() : header.original;
    const uint64_t nOriginalHash = strPath.empty() ? 0 : header.nOriginalHash;
    m_bFailureShown = false;
    m_schedule.Continue(strPath, original, nOriginalHash, reader.Records(nApplied),
                        reader.HasSnapshot() ? reader.Records(0).size() : original.nSize);
    m_schedule.Flush();
    if (m_schedule.HasFile())
        leftover.Remove();
    m_buffer.SetDirty(true);
    return true;
}
