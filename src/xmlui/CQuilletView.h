#pragma once

#include "platform/CView.h"

#include <memory>

class CQuilletDoc;
class CTextBuffer;

// The right pane: the XML text of the document.
class CQuilletView : public CView {
public:
    CQuilletView();
    ~CQuilletView() override;

    QWidget* GetWidget() override { return m_pWnd.get(); }
    CQuilletDoc* GetDocument() const;
    CTextBuffer* FindBuffer() const;

    void OnInitialUpdate() override;

protected:
    const CMDMAP* GetCommandMap() const override;
    void OnUpdateModifiedPane(CCmdUI* pCmdUI);

private:
    std::unique_ptr<QWidget> m_pWnd;
};
