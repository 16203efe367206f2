#pragma once

#include <cstdint>

class CEditHint;

// What the buffer needs of a view: it tells every attached view about each
// change, and tells the view that closed an undo group which step was last.
class ITextBufferView {
public:
    virtual ~ITextBufferView() = default;

    // pSource is the view that caused the change (or null), pHint moves kept
    // positions across a text change (null for flag changes and reloads),
    // dwHints holds VU_* bits, nLine is the first changed line or -1.
    virtual void OnBufferChanged(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints,
                                 int nLine) = 0;
    virtual void OnEditAction(int nAction, const char* pszText) = 0;
};
