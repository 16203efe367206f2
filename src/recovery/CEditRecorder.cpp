// Recording every change of a buffer as a journal record in memory.

#include "recovery/CEditRecorder.h"

#include "recovery/JournalRecords.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"

CEditRecorder::CEditRecorder(CTextBuffer& buffer) : m_buffer(buffer)
{
    m_buffer.AttachView(this);
}

CEditRecorder::~CEditRecorder()
{
    m_buffer.DetachView(this);
}

void CEditRecorder::Start(uint64_t nJournalBytes, uint64_t nLimit)
{
    m_bRecording = true;
    m_bSnapshotDue = false;
    m_strPending.clear();
    m_nJournalBytes = nJournalBytes;
    m_nLimit = nLimit;
}

void CEditRecorder::Stop()
{
    m_bRecording = false;
    m_bSnapshotDue = false;
    std::string().swap(m_strPending);
}

void CEditRecorder::RequireSnapshot()
{
    m_bSnapshotDue = true;
    std::string().swap(m_strPending);
}

void CEditRecorder::TakePending(std::string& strOut)
{
    strOut.append(m_strPending);
    m_strPending.clear();
}

void CEditRecorder::OnBufferChanged(ITextBufferView*, const CEditHint* pHint, uint32_t dwHints, int)
{
    // Bookmarks are not part of the text.
    if (!m_bRecording || (!pHint && !(dwHints & VU_RELOAD)))
        return;
    ++m_nEdits;
    if (m_bSnapshotDue)
        return;
    const bool bWasEmpty = m_strPending.empty();
    const size_t nBefore = m_strPending.size();
    if (dwHints & (VU_RELOAD | VU_REWRITE))
        m_bSnapshotDue = true; // a new text: only a snapshot describes it
    else if (pHint->IsInsertion())
        AppendInsertRecord(m_strPending, m_buffer, pHint->ptFrom, pHint->ptTo);
    else
        AppendRemoveRecord(m_strPending, pHint->ptFrom, pHint->ptTo);
    m_nJournalBytes += m_strPending.size() - nBefore;
    if (m_nJournalBytes > m_nLimit)
        m_bSnapshotDue = true;
    if (m_bSnapshotDue) {
        std::string().swap(m_strPending); // the snapshot will hold all of it
        NotePending();
    } else if (bWasEmpty) {
        NotePending();
    }
}

void CEditRecorder::NotePending()
{
    if (m_fnOnPending)
        m_fnOnPending();
}

void CEditRecorder::OnEditAction(int, const char*) {}
