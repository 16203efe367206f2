#pragma once

#include "platform/COleDataObject.h"

#include <functional>
#include <string>

class CWndView;

// Text offered by a drag that starts in a window.
class COleDataSource {
public:
    explicit COleDataSource(std::string strText) : m_strText(std::move(strText)) {}

    const std::string& GetText() const { return m_strText; }
    // Runs the desktop's drag loop from pWnd, offering the effects
    // dwEffects; the effect of the drop, DROPEFFECT_NONE when the drag was
    // cancelled or refused. The desktop decides how far the pointer must
    // move before drop targets see the drag.
    DROPEFFECT DoDragDrop(CWndView* pWnd, DROPEFFECT dwEffects);

private:
    std::string m_strText;
};

using DRAGLOOPFN = std::function<DROPEFFECT(const COleDataSource& source, CWndView* pWnd, DROPEFFECT dwEffects)>;

// Runs every drag through fnLoop instead of the desktop's drag loop, which
// does not return on its own, for as long as it lives.
class CDragLoopHookScope {
public:
    explicit CDragLoopHookScope(DRAGLOOPFN fnLoop);
    ~CDragLoopHookScope();
    CDragLoopHookScope(const CDragLoopHookScope&) = delete;
    CDragLoopHookScope& operator=(const CDragLoopHookScope&) = delete;

private:
    DRAGLOOPFN m_fnPrevious;
};
