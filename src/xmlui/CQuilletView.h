#pragma once

#include "textview/CTextView.h"

class CQuilletDoc;
class CTextBuffer;

// The right pane: the document's text, coloured as XML.
class CQuilletView : public CTextView {
public:
    CQuilletDoc* GetDocument() const;

    void OnInitialUpdate() override;
    ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns) override;
    CTextBuffer* FindBuffer() override;

protected:
    void PreCreateWindow(CREATESTRUCT& cs) override;
    const CMDMAP* GetCommandMap() const override;
    void OnUpdateModifiedPane(CCmdUI* pCmdUI);
};
