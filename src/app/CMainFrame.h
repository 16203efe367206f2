#pragma once

#include "framework/CFrameWnd.h"

#include <QPointer>

class CQuilletDoc;
class CResultsPane;
class CXPathBar;

// Quillet's main window: the bars and, side by side, the element tree and
// the XML text of the document, with the results pane below them.
class CMainFrame : public CFrameWnd {
    Q_OBJECT

public:
    CMainFrame();

    // The idle text is the document's path, when it has one.
    std::string GetMessageString(UINT nID) const override;
    CResultsPane* GetResultsPane() const { return m_pResults; }
    // Made when XML > XPath first opens it.
    CXPathBar* GetXPathBar() const;

protected:
    bool OnCreate() override;
    bool OnCreateClient(CDocument* pDoc) override;
    CView* GetInitialView() const override;
    bool OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI) override;
    const CMDMAP* GetCommandMap() const override;
    void OnNextResult(UINT nID);
    void OnUpdateNextResult(CCmdUI* pCmdUI);
    void OnValidate();
    void OnValidateAgainst();
    void OnUpdateValidateAgainst(CCmdUI* pCmdUI);
    void OnXPath();

private:
    CQuilletDoc* GetXmlDocument() const;

    CResultsPane* m_pResults = nullptr;
    QPointer<CXPathBar> m_pXPathBar;
};
