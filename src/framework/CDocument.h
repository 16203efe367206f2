#pragma once

#include "framework/CCmdTarget.h"

#include <string>
#include <vector>

class CArchive;
class CView;

// A document: its path and title, the modified flag, its views, and the
// steps of New, Open and Save that a derived document adapts.
class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    const std::string& GetPathName() const { return m_strPathName; }
    // Makes strPath (made absolute) the document's file and its file name
    // the title; adds it to the recent-file list when asked.
    void SetPathName(const std::string& strPath, bool bAddToMRU = true);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_listViews; }
    void UpdateAllViews(CView* pSender, long lHint = 0, void* pHint = nullptr);

    // New: DeleteContents, no path, not modified.
    virtual bool OnNewDocument();
    // Open: checks that the file can be read (telling the user why not,
    // before anything is discarded), DeleteContents, Serialize for loading,
    // not modified. A derived step that fails after DeleteContents leaves
    // the document modified, so that the caller knows the text is gone.
    virtual bool OnOpenDocument(const std::string& strPath);
    // After New: names the document after strPath, a file that does not
    // exist yet; the title and the message pane say that it is new.
    virtual void OnNewFile(const std::string& strPath);
    // The last open failed because the user abandoned it.
    bool IsOpenCancelled() const { return m_bOpenCancelled; }
    void SetOpenCancelled(bool bCancelled) { m_bOpenCancelled = bCancelled; }
    // Save: Serialize into a new file that replaces strPath only when all
    // of it was written; on failure the user is told why, the old file is
    // left as it was and the document stays modified.
    virtual bool OnSaveDocument(const std::string& strPath);
    // A save is about to write the file in place (its folder refuses new
    // files): keeps the text safe from a crash half-way; false (errno set)
    // gives the save up.
    virtual bool OnBeforeSaveInPlace() { return true; }
    // Where the text stands as a command or event starts, and the way back
    // there when it fails half-way; false when the text cannot be given
    // back whole.
    // The main window has become active again: the moment to look whether
    // another program changed the document's file.
    virtual void OnFrameActivated() {}
    virtual long long CommandStart() const { return 0; }
    virtual bool AbandonCommand(long long) { return true; }
    virtual void DeleteContents();
    virtual void Serialize(CArchive& ar);

    // "Save changes to %1?": true when the document may be replaced (saved,
    // not modified, or the user chose No).
    virtual bool SaveModified();
    // Saves to strPath, or asks for a path when it is empty (Save As).
    bool DoSave(const std::string& strPath, bool bReplace = true);
    // Save: to the document's file, or through Save As when it has none or
    // this user may not write it.
    bool DoFileSave();

    // "Cannot open %1." with the reason of errno nError, which for a file
    // that is neither regular nor a folder says so.
    static void ReportOpenFailure(const std::string& strPath, int nError);

protected:
    // The steps of Open once the new text has been read by other means:
    // DeleteContents, not modified.
    void ClearForOpen();
    // Open has put the new text in place, before the slower rest of it: the
    // document takes strPath's name and its window shows the text.
    void ShowOpenedText(const std::string& strPath);
    void SetMessageText(const std::string& strText) const;
    const CMDMAP* GetCommandMap() const override;
    void OnFileSave();
    void OnFileSaveAs();

private:
    void OnTitleChanged();

    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
    bool m_bOpenCancelled = false;
    std::vector<CView*> m_listViews;
};
