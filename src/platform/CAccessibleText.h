#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class CWndView;
class QAccessibleEvent;
class QObject;

// Tells assistive tools what changed in a view's text. Each call costs
// nothing while no tool listens.
class CAccessibleText {
public:
    static bool IsActive();
    static void TextInserted(CWndView& wnd, int64_t nOffset, std::string_view bytes);
    static void TextRemoved(CWndView& wnd, int64_t nOffset, std::string_view bytes);
    static void CaretMoved(CWndView& wnd, int64_t nOffset);
    static void SelectionChanged(CWndView& wnd, int64_t nStart, int64_t nEnd);
    // Asks the tools to read out what the object shows now.
    static void Alert(QObject& object);
    // Makes the views that carry an IAccessibleText known to the tools;
    // called once, before the first view is shown.
    static void InstallFactory();
};

// While alive, the text events go to the hook instead of the platform's
// bridge, as if a tool listened; tests read them so.
class CAccessibleEventHookScope {
public:
    using Hook = std::function<void(QAccessibleEvent& event)>;
    explicit CAccessibleEventHookScope(Hook fnHook);
    ~CAccessibleEventHookScope();
    CAccessibleEventHookScope(const CAccessibleEventHookScope&) = delete;
    CAccessibleEventHookScope& operator=(const CAccessibleEventHookScope&) = delete;

private:
    Hook m_fnPrevious;
};
