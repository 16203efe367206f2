#pragma once

#include "platform/IAccessibleText.h"
#include "textview/CCharOffsetIndex.h"

#include <cstdint>
#include <memory>
#include <string>

class CEditHint;
class CTextView;

// The text view as assistive tools read it: offsets over the whole text,
// the caret, the selection and what each edit changed. While no tool
// listens it keeps nothing and costs nothing.
class CTextViewAccess : public IAccessibleText {
public:
    explicit CTextViewAccess(CTextView& view);

    // The buffer has just changed; the view's positions are still those
    // from before the change.
    void OnBufferChanged(const CEditHint* pHint, uint32_t dwHints);
    // The caret or the selection may have moved.
    void OnCaretPlaced();

    int64_t CharacterCount() override;
    int64_t ClampOffset(int64_t nOffset) override;
    int64_t CaretOffset() override;
    bool SelectionOffsets(int64_t& nStart, int64_t& nEnd) override;
    void SetSelectionOffsets(int64_t nStart, int64_t nEnd) override;
    std::string TextBetween(int64_t nStart, int64_t nEnd) override;
    void LineBounds(int64_t nOffset, int64_t& nStart, int64_t& nEnd) override;
    CRect CharacterRect(int64_t nOffset) override;
    int64_t OffsetAtPoint(CPoint ptClient) override;
    void ScrollToOffset(int64_t nOffset) override;
    bool IsEditable() override;
    bool ReplaceText(int64_t nStart, int64_t nEnd, const std::string& strText) override;

private:
    // Bytes kept on either side of the caret, so that a removal near it is
    // announced with the text it took out.
    static constexpr int kNearBytes = 256;

    CCharOffsetIndex& Index();
    void ReportEdit(const CEditHint& hint);
    void KeepTextNearCaret();
    bool RemovedNearCaret(const CEditHint& hint, std::string_view& removed) const;

    CTextView& m_view;
    std::unique_ptr<CCharOffsetIndex> m_pIndex;
    int64_t m_nReportedCaret = -1;
    int64_t m_nReportedSelStart = 0;
    int64_t m_nReportedSelEnd = 0;
    int m_nNearLine = -1;
    int m_nNearStart = 0;
    std::string m_strNear;
};
