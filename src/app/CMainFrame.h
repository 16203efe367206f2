#pragma once

#include "platform/CFrameWnd.h"

class CQuilletDoc;
class CResultsPane;

// Quillet's main window: the bars and, side by side, the element tree and
// the XML text of the document, with the results pane below them.
class CMainFrame : public CFrameWnd {
    Q_OBJECT

public:
    CMainFrame();

    // The idle text is the document's path, when it has one.
    std::string GetMessageString(UINT nID) const override;
    CResultsPane* GetResultsPane() const { return m_pResults; }

protected:
    bool OnCreate() override;
    bool OnCreateClient(CDocument* pDoc) override;
    CView* GetInitialView() const override;
    const CMDMAP* GetCommandMap() const override;
    void OnNextResult(UINT nID);
    void OnUpdateNextResult(CCmdUI* pCmdUI);
    void OnValidate();
    void OnValidateAgainst();
    void OnUpdateValidateAgainst(CCmdUI* pCmdUI);

private:
    CQuilletDoc* GetXmlDocument() const;

    CResultsPane* m_pResults = nullptr;
};
