#pragma once

#include "textview/CTextEditView.h"
#include "xmlui/CTagHighlight.h"

#include <string>

class CLeftView;
class CQuilletDoc;
class CShowXmlLineMessage;
class CTextBuffer;

// The right pane: the document's text, coloured as XML and editable. It
// selects lines for the tree pane and the parser's error reports.
struct RELOADPLACE;

class CQuilletView : public CTextEditView {
public:
    CQuilletDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, long lHint, void* pHint) override;
    ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns) override;
    ScanState ScanLineFrom(ScanCursor& cursor, int nLine, int nStop, CColourRuns* pRuns) override;
    CTextBuffer* FindBuffer() override;
    void OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage) override;
    void OnCaretPlaced() override;
    void PaintLineText(CDC& dc, const CRect& rc, int nLine) override;

protected:
    void PreCreateWindow(CREATESTRUCT& cs) override;
    void OnCreate() override;
    const CMDMAP* GetCommandMap() const override;

    void OnShowXmlLine(const CShowXmlLineMessage& message);
    bool OnMouseWheel(unsigned nFlags, int nDelta, CPoint pt) override;
    void OnContextMenu(CPoint ptScreen) override;
    void OnSetFocus() override;
    void OnUpdateModifiedPane(CCmdUI* pCmdUI);
    void OnFindInTree();
    void OnUpdateFindInTree(CCmdUI* pCmdUI);

    // Tags.
    void OnChar(const std::string& strText) override;
    void OnGoToMatchingTag();
    void OnUpdateGoToMatchingTag(CCmdUI* pCmdUI);
    void OnCloseTagsAutomatically();
    void OnUpdateCloseTagsAutomatically(CCmdUI* pCmdUI);

private:
    void RestorePlace(const RELOADPLACE& place);
    CLeftView* FindTreePane() const;
    void LoadTagSettings();
    void UpdateTagHighlight();
    void PaintMatchingTag(CDC& dc, const CRect& rc, const TAGNAME& tag);
    void CloseTagAfterSlash();

    // A line was selected for another pane, which kept the focus: the
    // selection shows until this view gets the focus.
    bool m_bShowingLineForOthers = false;
    CTagHighlight m_tagHighlight;
    bool m_bTagHighlightPending = false;
    // Typing "</" completes the end tag (XML > Close Tag Automatically).
    bool m_bCloseTags = true;
};
