#include "recovery/CDocRecovery.h"

#include "platform/CInputHold.h"
#include "platform/Prompts.h"
#include "recovery/CJournalReader.h"
#include "res/StringTable.h"
#include "textbuffer/CTextBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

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
    : m_buffer(buffer), m_timer([this] { m_schedule.OnTimer(); }), m_schedule(buffer, m_timer)
{
    m_schedule.SetOnFailure([this](int nError) { ReportFailure(nError); });
    m_schedule.SetBusyCheck([] { return CInputHold::IsHeld(); });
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
    if (m_bFailureShown)
        return;
    m_bFailureShown = true;
    AfxMessageBox(FormatPrompt(IDS_RECOVER_NOT_WRITTEN, NameOf(m_schedule.OriginalPath()), std::strerror(nError)),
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
