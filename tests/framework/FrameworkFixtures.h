/*
 * Declares the classes the framework tests share: an application, document, frame and view whose
 * command handlers do nothing but append a name to a log that the test owns. A test can thus read
 * from the log which object handled a command. The four classes hold the log by reference, so it
 * must outlive them. The view also has a focusable widget that offers its keys to the view first
 * and records those the view does not take.
 */
#pragma once

#include "framework/CCmdUI.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CSplitterWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"

#include <QKeyEvent>
#include <QWidget>
#include <string>
#include <vector>

// Commands of the fixtures, outside the program's own numbers.
constexpr UINT CMD_VIEW_ONLY = 40001;
constexpr UINT CMD_DOC_ONLY = 40002;
// Mapped by both CTestView and CTestDoc, to show which of them comes first.
constexpr UINT CMD_BOTH = 40003;
constexpr UINT CMD_FRAME_ONLY = 40004;
constexpr UINT CMD_APP_ONLY = 40005;
// Appears in no command map of the fixtures.
constexpr UINT CMD_NOBODY = 40006;
// Has a handler, but its update handler disables it, so the handler must not run.
constexpr UINT CMD_DISABLED = 40007;
constexpr UINT CMD_RANGE_FIRST = 40010;
// Inclusive: one handler serves the ten numbers 40010 to 40019.
constexpr UINT CMD_RANGE_LAST = 40019;

// Who handled what, in order.
using CallLog = std::vector<std::string>;

// A pane that hands its keys to the view's key table, as every view's
// widget does.
class CKeyWidget : public QWidget {
public:
    explicit CKeyWidget(CView* pView) : m_pView(pView) { setFocusPolicy(Qt::StrongFocus); }
    std::vector<int> m_arrKeysSeen;

protected:
    // Qt sends ShortcutOverride before it tries the window's shortcuts, and KeyPress after.
    // Offering both to TranslateKey lets the view's key table win over a frame shortcut for the
    // same key.
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::ShortcutOverride || pEvent->type() == QEvent::KeyPress) {
            if (m_pView->TranslateKey(static_cast<QKeyEvent*>(pEvent)))
                return true;
        }
        if (pEvent->type() == QEvent::KeyPress) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            // QTest::keyClick also sends a press of the modifier itself; without this check Ctrl+A
            // would leave Key_Control in the list although the view took the A.
            if (nKey != Qt::Key_Control && nKey != Qt::Key_Shift && nKey != Qt::Key_Alt)
                m_arrKeysSeen.push_back(nKey);
        }
        return QWidget::event(pEvent);
    }

private:
    CView* m_pView;
};

class CTestView : public CView {
public:
    CTestView(CallLog& log, std::string strName);
    QWidget* GetWidget() override { return &m_wnd; }
    void OnActivateView(bool bActivate, CView*, CView*) override;
    void OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage) override;

    CKeyWidget m_wnd{this};
    std::vector<std::unique_ptr<CPostedMessage>> m_arrReceived;

protected:
    const CMDMAP* GetCommandMap() const override;

private:
    void OnViewOnly() { m_log.push_back(m_strName + ":view"); }
    void OnBoth() { m_log.push_back(m_strName + ":both"); }
    void OnDisabled() { m_log.push_back(m_strName + ":disabled"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(false); }
    void OnUpdateBoth(CCmdUI* pCmdUI);

    CallLog& m_log;
    std::string m_strName;
};

class CTestDoc : public CDocument {
public:
    explicit CTestDoc(CallLog& log) : m_log(log) {}

protected:
    const CMDMAP* GetCommandMap() const override;

private:
    void OnDocOnly() { m_log.push_back("doc"); }
    void OnBoth() { m_log.push_back("doc:both"); }
    CallLog& m_log;
};

class CTestFrame : public CFrameWnd {
public:
    explicit CTestFrame(CallLog& log) : m_log(log) {}

protected:
    bool OnCreate() override;
    bool OnCreateClient(CDocument* pDoc) override;
    const CMDMAP* GetCommandMap() const override;

private:
    void OnFrameOnly() { m_log.push_back("frame"); }
    CallLog& m_log;
};

class CTestApp : public CWinApp {
public:
    explicit CTestApp(CallLog& log) : m_log(log) {}
    bool InitInstance() override;

protected:
    const CMDMAP* GetCommandMap() const override;

private:
    void OnAppOnly() { m_log.push_back("app"); }
    void OnRange(UINT nID) { m_log.push_back("range:" + std::to_string(nID)); }
    CallLog& m_log;
};
