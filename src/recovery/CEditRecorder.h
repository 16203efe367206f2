#pragma once

#include "textbuffer/ITextBufferView.h"

#include <cstdint>
#include <functional>
#include <string>

class CTextBuffer;

// Listens to a buffer as its views do and writes every change of the text
// down as a journal record in memory, for a recovery file to take. An edit
// costs one small append; the inserted text is copied, nothing else is.
// Once the journal outgrows its limit, recording pauses and a snapshot of
// the whole text is due instead.
class CEditRecorder : public ITextBufferView {
public:
    explicit CEditRecorder(CTextBuffer& buffer);
    ~CEditRecorder() override;
    CEditRecorder(const CEditRecorder&) = delete;
    CEditRecorder& operator=(const CEditRecorder&) = delete;

    // Records from now on into a journal that already holds nJournalBytes
    // and should give way to a snapshot past nLimit bytes. Drops whatever
    // was pending.
    void Start(uint64_t nJournalBytes, uint64_t nLimit);
    void Stop();
    bool IsRecording() const { return m_bRecording; }

    // Called when the first record after a TakePending arrives, or when a
    // snapshot becomes due: the owner then plans a write.
    void SetOnPending(std::function<void()> fnOnPending) { m_fnOnPending = std::move(fnOnPending); }
    bool HasPending() const { return !m_strPending.empty(); }
    // Appends the records not taken yet to strOut.
    void TakePending(std::string& strOut);
    bool IsSnapshotDue() const { return m_bSnapshotDue; }
    // Records were lost on their way to the file: only a snapshot can
    // describe the text from now on.
    void RequireSnapshot();
    // Counts every change of the text while recording, also while a
    // snapshot is due: a timer tells a pause by it, and a snapshot written
    // in slices that the text did not change meanwhile.
    uint64_t EditCount() const { return m_nEdits; }

    void OnBufferChanged(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine) override;
    void OnEditAction(int nAction, const char* pszText) override;

private:
    void NotePending();

    CTextBuffer& m_buffer;
    bool m_bRecording = false;
    bool m_bSnapshotDue = false;
    std::string m_strPending;
    uint64_t m_nJournalBytes = 0;
    uint64_t m_nLimit = 0;
    uint64_t m_nEdits = 0;
    std::function<void()> m_fnOnPending;
};
