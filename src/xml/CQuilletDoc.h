#pragma once

#include "framework/CDocument.h"
#include "platform/CFont.h"
#include "framework/CInputHold.h"
#include "recovery/CDocRecovery.h"
#include "xml/CDocTextBuffer.h"
#include "xml/CElementTree.h"
#include "xml/CFileOnDisk.h"
#include "xml/CLineDepthMap.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CView;
class CXmlContentHandler;
class CXmlErrorHandler;
class ISAXXMLReader;
class IXmlParseHook;
struct XMLREPORT;

// The XML view's place in the text, which a reload keeps where it still
// exists: UpdateAllViews with HINT_KEEP_PLACE before, HINT_RESTORE_PLACE
// after, and a RELOADPLACE as the hint.
struct RELOADPLACE {
    int nCaretLine = 0;
    int nCaretChar = 0;
    int nFirstRow = 0;
};
constexpr long HINT_KEEP_PLACE = 0x524c01;
constexpr long HINT_RESTORE_PLACE = 0x524c02;

// How far the element tree has been read: what the tree pane says above it,
// which it is told of with HINT_TREE_STATE.
struct TREESTATE {
    enum Kind { Read, Reading, Partial };
    Kind kind = Read;
    int nPercent = 0;  // Reading: how much of the text
    int nLastLine = 0; // Partial: the line of the last item read, 0 for none
    bool operator==(const TREESTATE& other) const
    {
        return kind == other.kind && nPercent == other.nPercent && nLastLine == other.nLastLine;
    }
};
constexpr long HINT_TREE_STATE = 0x524c03;

// The program's one document: the text being edited, in a buffer that
// loads and saves itself, and what parsing derives from it.
class CQuilletDoc : public CDocument {
public:
    CQuilletDoc();
    ~CQuilletDoc() override;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& strPath) override;
    bool OnSaveDocument(const std::string& strPath) override;
    void OnNewFile(const std::string& strPath) override;
    // Asks once about each change another program made to the file.
    void OnFrameActivated() override;
    // Reads the file again as Open does, keeping the XML view's place.
    void Reload();
    const TREESTATE& TreeState() const { return m_treeState; }
    // The whole text goes to the recovery file: the journal's edits apply
    // to the file, which is about to be overwritten.
    bool OnBeforeSaveInPlace() override { return m_Recovery.WriteSnapshotNow(); }
    long long CommandStart() const override { return static_cast<long long>(m_TextBuffer.HistoryMark()); }
    bool AbandonCommand(long long nMark) override;

    // Rebuilds the element tree and the line-depth map from the text; false
    // when the text is not well-formed, there is no reader, or the user
    // abandoned the parse (which then keeps what it read, as a parse
    // stopped by an error does, and reports nothing).
    bool ParseDocument();
    // The same parse with pHook riding along (a validation), its progress
    // shown as nIDPrompt with the title; bCompleted false when the user
    // abandoned it.
    bool ParseDocument(IXmlParseHook* pHook, UINT nIDPrompt, bool& bCompleted);
    // The same parse for a layout command, which needs only what pHook
    // finds: when the tree and the depth map are those of the text as it
    // is, from a parse that reported nothing, none is built and they stay.
    bool ParseAlong(IXmlParseHook* pHook, UINT nIDPrompt, bool& bCompleted);
    // After an edit that only moved tags to other lines (Format Document):
    // the tree's items take the lines remap gives them, in handle order,
    // and depths becomes the depth map. They describe the new text as far
    // as they described the text of change count nChanges.
    void TakeMovedLines(uint64_t nChanges, const std::function<int(HTREEITEM hItem, int nImage, int nLine)>& remap,
                        CLineDepthMap& depths);
    // The element tree and the depth map come from a complete parse of the
    // text as it is now, which found it well-formed.
    bool IsTextParsed() const;
    // ParseDocument, unless the text has not changed since a complete parse
    // that reported nothing: the tree and the depth map would be the same.
    bool ParseUnlessParsed();
    // Adds the view that shows the text, which FindXmlView and XmlTextView
    // then give: error reports and the tree's lines go to it, and the
    // passes edit in its name.
    void AddXmlView(CView* pView, ITextBufferView* pTextView);
    CView* FindXmlView() const;
    // The length of a line as the XML view shows it; 0 past the text.
    int XmlViewLineLength(int nLine) const;
    // Asks the XML view to select nLength characters from the start of the
    // 0-based line nLine and, with a text, to show it in the status bar.
    void ShowXmlLine(int nLine, int nLength, std::unique_ptr<std::string> pText, bool bTakeFocus = true) const;
    // The tree item that a 1-based line of the last parse belongs to, found
    // by descending from hStart, or hStart itself when it has no children.
    HTREEITEM FindItemForLine(int nTarget, HTREEITEM hStart) const;
    // "/" before each label from the top-level item down to hItem.
    std::string ItemPath(HTREEITEM hItem) const;
    // The XML view as the text buffer knows it, or null.
    ITextBufferView* XmlTextView() const;
    // File > Convert to UTF-8: the declaration's encoding becomes UTF-8 in
    // one undoable edit, and saving writes UTF-8 from then on.
    void ConvertToUtf8();

    // The text, what keeps it safe from a crash, the font the XML view
    // shows it in, and what the last parse derived from it.
    CDocTextBuffer& TextBuffer() { return m_TextBuffer; }
    const CDocTextBuffer& TextBuffer() const { return m_TextBuffer; }
    CDocRecovery& Recovery() { return m_Recovery; }
    const LOGFONT& EditorFont() const { return m_lfEditor; }
    const CLineDepthMap& LineDepthMap() const { return m_mapLineDepth; }
    CElementTree& ElementTree() { return m_ElementTree; }
    const CElementTree& ElementTree() const { return m_ElementTree; }

protected:
    const CMDMAP* GetCommandMap() const override;
    void OnParseDocument();
    void OnFileConvertUtf8();
    void OnUpdateFileConvertUtf8(CCmdUI* pCmdUI);

private:
    using ParseStep = std::function<bool(size_t nDone, size_t nTotal)>;

    bool CreateReader();
    bool OpenFile(const std::string& strPath, const RELOADPLACE* pPlace);
    int LoadApart(const std::string& strPath, CTextBuffer& loaded);
    bool ReadTree(IXmlParseHook* pHook, const std::string& strPrompt, CInputHold::Kind kind, bool& bCompleted);
    bool ParseApart(const CTextBuffer& text, CElementTree& tree, CLineDepthMap& depths, bool& bWellFormed,
                    const ParseStep& step);
    void TakeParse(CElementTree& tree, CLineDepthMap& depths);
    bool FollowDeclaration();
    bool AllowSaveInEncoding();
    bool OfferUtf8(const std::string& strWhyNot);
    void StampParse(bool bWellFormed, bool bQuiet);
    void ReportPartialTree();
    bool PostReports(std::vector<XMLREPORT> arrReports) const;
    void PostEncodingReason() const;
    void SetTreeState(const TREESTATE& state);

    CDocTextBuffer m_TextBuffer;
    // Keeps the unsaved edits of m_TextBuffer safe from a crash.
    CDocRecovery m_Recovery{m_TextBuffer};
    // The font the XML view shows the text in: Courier, normal weight, the
    // platform's default size.
    LOGFONT m_lfEditor;
    // 1-based line number to the element depth recorded there by the last
    // parse; -1 where no tag was reported.
    CLineDepthMap m_mapLineDepth;
    // The elements of the last parse, shown by the tree pane.
    CElementTree m_ElementTree;

    CView* m_pXmlView = nullptr;
    ITextBufferView* m_pXmlTextView = nullptr;
    // The hash of the bytes the last save wrote.
    uint64_t m_nSavedHash = 0;
    // An open or a parse is under way (it gives the event loop turns).
    bool m_bBusy = false;
    TREESTATE m_treeState;
    // A save is under way: the file is being replaced.
    bool m_bSaving = false;
    CFileOnDisk m_fileOnDisk;
    // The buffer's change count when a parse last found its text well-formed.
    uint64_t m_nParsedChanges = UINT64_MAX;
    // The same, when that parse also reported nothing.
    uint64_t m_nQuietChanges = UINT64_MAX;
    std::unique_ptr<CXmlContentHandler> m_pContentHandler;
    std::unique_ptr<CXmlErrorHandler> m_pErrorHandler;
    // Declared last, so it goes first: it may still hold the handlers.
    std::unique_ptr<ISAXXMLReader> m_pReader;
};
