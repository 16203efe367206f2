#pragma once

#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"

#include <string>
#include <vector>

// A view that writes down every notification it gets.
struct CRecordingView : ITextBufferView {
    struct Change {
        ITextBufferView* pSource;
        uint32_t dwHints;
        int nLine;
        bool bInsertHint;
        bool bRemoveHint;
        CPoint ptFrom;
        CPoint ptTo;
    };

    void OnBufferChanged(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine) override
    {
        Change change{pSource, dwHints, nLine, dynamic_cast<const CInsertHint*>(pHint) != nullptr,
                      dynamic_cast<const CRemoveHint*>(pHint) != nullptr, CPoint(), CPoint()};
        if (pHint) {
            change.ptFrom = pHint->ptFrom;
            change.ptTo = pHint->ptTo;
            for (CPoint& pt : arrKept)
                pHint->AdjustPoint(pt);
        }
        arrChanges.push_back(change);
    }
    void OnEditAction(int nAction, const char* pszText) override { arrActions.emplace_back(nAction, pszText); }

    std::vector<Change> arrChanges;
    std::vector<std::pair<int, std::string>> arrActions;
    std::vector<CPoint> arrKept; // positions moved by every hint, as a view moves its caret
};

// A buffer that counts the SetDirty calls, as the document's buffer forwards them.
class CDirtyRecordingBuffer : public CTextBuffer {
public:
    explicit CDirtyRecordingBuffer(bool bForward) : m_bForward(bForward) {}
    void SetDirty(bool bDirty) override
    {
        arrCalls.push_back(bDirty);
        if (!m_bForward)
            CTextBuffer::SetDirty(bDirty);
    }
    std::vector<bool> arrCalls;

private:
    bool m_bForward;
};

// The buffer's lines, for comparing with an expected list.
std::vector<std::string> Lines(const CTextBuffer& buffer);
// The text as WriteSavedText hands it over.
std::string Written(const CTextBuffer& buffer);
// Makes a buffer hold the given lines, in CR LF style, as if loaded.
void SetLines(CTextBuffer& buffer, const std::vector<std::string>& arrLines);
// Loads these bytes from a file, with the given line-end style.
void LoadBytes(CTextBuffer& buffer, const std::string& strBytes, int nLineEnd);

// A directory of its own under the system's temporary directory, removed at the end.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    std::string Path(const std::string& strName) const { return m_strPath + "/" + strName; }
    // Writes a file with exactly these bytes and returns its path.
    std::string Write(const std::string& strName, const std::string& strBytes) const;

private:
    std::string m_strPath;
};
