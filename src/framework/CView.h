#pragma once

#include "framework/CCmdTarget.h"
#include "framework/CPostedMessage.h"
#include "platform/IKeyTranslator.h"

#include <memory>

class CAccelTable;
class CDC;
class CDocument;
class CFrameWnd;
struct CPrintInfo;
class QKeyEvent;
class QObject;
class QWidget;

// Base of every view of a document. A view is not a widget itself: it
// names the widget that shows it, so a tree control and a custom-painted
// pane can both be views. Commands reach the view first, then its document.
class CView : public CCmdTarget, public IKeyTranslator {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual QWidget* GetWidget() = 0;
    CFrameWnd* GetParentFrame();

    // Called when a new or opened document is first shown; the default
    // runs OnUpdate with no sender and no hint.
    virtual void OnInitialUpdate();
    // The document changed; the default repaints the widget.
    virtual void OnUpdate(CView* pSender, long lHint, void* pHint);
    // The view became (bActivate) or stopped being the frame's active view.
    virtual void OnActivateView(bool bActivate, CView* pActivateView, CView* pDeactiveView);

    bool OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI) override;

    // The view's own key table, consulted before the frame's shortcuts.
    // The view's widget passes every ShortcutOverride and KeyPress event
    // here; true means the key was the table's and has been handled (for a
    // key press: its command routed to the view).
    void LoadKeyTable(UINT nIDResource);
    bool TranslateKey(QKeyEvent* pEvent) override;

    // Queues pMessage for this view; OnPostedMessage receives it from the
    // event loop. Pending messages die with the view.
    void PostMessage(std::unique_ptr<CPostedMessage> pMessage);
    virtual void OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage);

    // Printing, called by the page loop (CPrintJob). OnPreparePrinting
    // runs before the job and may refuse it; by default a view that does
    // not say when its pages end prints one page.
    virtual bool OnPreparePrinting();
    virtual void OnBeginPrinting(CDC& dc, CPrintInfo& info);
    virtual void OnPrepareDC(CDC& dc, CPrintInfo* pInfo);
    virtual void OnPrint(CDC& dc, CPrintInfo& info);
    virtual void OnEndPrinting(CDC& dc, CPrintInfo& info);

protected:
    const CMDMAP* GetCommandMap() const override;
    void OnNextPaneCmd(UINT nID);
    // The Print dialog on the application's printer; false when cancelled.
    bool DoPreparePrinting();
    // Handlers of the print commands, for views that print.
    void OnFilePrint();
    void OnFilePrintPreview();

private:
    friend class CDocument;

    CDocument* m_pDocument = nullptr;
    std::unique_ptr<CAccelTable> m_pKeyTable;
    std::unique_ptr<QObject> m_pMessageSink;
};
