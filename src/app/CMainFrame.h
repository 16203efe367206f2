#pragma once

#include "platform/CFrameWnd.h"

// Quillet's main window: the bars and, side by side, the element tree and
// the XML text of the document.
class CMainFrame : public CFrameWnd {
    Q_OBJECT

public:
    CMainFrame();

    // The idle text is the document's path, when it has one.
    std::string GetMessageString(UINT nID) const override;

protected:
    bool OnCreate() override;
    bool OnCreateClient(CDocument* pDoc) override;
    CView* GetInitialView() const override;
};
