#pragma once

#include "platform/CDocument.h"
#include "platform/CFont.h"
#include "xml/CDocTextBuffer.h"

#include <map>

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

    CDocTextBuffer m_TextBuffer;
    // The font the XML view shows the text in: Courier, normal weight, the
    // platform's default size.
    LOGFONT m_lfEditor;
    // 1-based line number to the element depth recorded there by the last
    // parse; -1 where no tag was reported.
    std::map<int, int> m_mapLineDepth;
};
