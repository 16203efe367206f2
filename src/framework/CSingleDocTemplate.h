#pragma once

#include "res/ResourceIds.h"

#include <functional>
#include <memory>
#include <string>

class CDocument;
class CFrameWnd;

// Binds the program's one document to its one main window. Both are made
// on first use and then reused by every New and Open.
class CSingleDocTemplate {
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    using DocFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;

    CSingleDocTemplate(UINT nIDResource, DocFactory fnCreateDoc, FrameFactory fnCreateFrame);
    ~CSingleDocTemplate();

    std::string GetDocString(DocStringIndex nIndex) const;

    // New (no path) or Open, after the save prompt; null when it did not
    // happen. A failed open keeps the previous text when it was not touched
    // and leaves a new empty document when it was. A first open that fails
    // closes the window, unless the user abandoned it. While the document's
    // text is being read, the reading is abandoned first and this runs once
    // it has unwound (null now).
    CDocument* OpenDocumentFile(const std::string* pPath);
    // New, named strPath: a file that does not exist yet, which Save creates.
    CDocument* OpenNewFile(const std::string& strPath);

    // The document's new text is in place: the frame shows it, the first
    // time updating its views and showing itself, before the open goes on.
    void ShowOpenedText(CDocument* pDoc);

    CDocument* GetDocument() const { return m_pDocument.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }
    void CloseAll();

private:
    bool CreateDocumentAndFrame();
    void SetDefaultTitle(CDocument* pDoc) const;
    bool NewInto(CDocument* pDoc);
    bool OpenInto(CDocument* pDoc, const std::string& strPath);

    UINT m_nIDResource;
    DocFactory m_fnCreateDoc;
    FrameFactory m_fnCreateFrame;
    std::unique_ptr<CDocument> m_pDocument;
    std::unique_ptr<CFrameWnd> m_pFrame;
    // The open under way has shown its text already.
    bool m_bTextShown = false;
};
