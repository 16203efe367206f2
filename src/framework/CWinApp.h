#pragma once

#include "framework/CCmdTarget.h"

#include <memory>
#include <string>
#include <vector>

class CDocument;
class CFrameWnd;
class CRecentFileList;
class CSingleDocTemplate;
class QObject;
class QPrinter;

// What the command line asks for: a new document, a file to open, the help
// or the version text, or nothing because it is wrong (m_strError says how).
struct CCommandLineInfo {
    enum Shell { FileNew, FileOpen, ShowHelp, ShowVersion, BadUsage };
    Shell m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strError;
};

// The application: the document template, the file commands, the recent
// file list and the idle updates. One exists at a time.
class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    static CWinApp* Get() { return s_pApp; }

    virtual bool InitInstance() = 0;
    // Runs the event loop until the program quits; the exit code.
    int Run();
    // Work done when the event loop has nothing else to do; true while
    // more idle calls are wanted.
    virtual bool OnIdle(long lCount);

    CFrameWnd* GetMainWnd() const;
    CDocument* GetDocument() const;
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> pTemplate);

    // The recent-file list of nMaxMRU entries, read from the settings.
    void LoadStdProfileSettings(int nMaxMRU);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    void AddToRecentFileList(const std::string& strPath);
    // The printer every print job and preview uses, as Print Setup and the
    // Print dialog last set it.
    QPrinter& GetPrinter();

    // Options come before "--"; --help and --version win over a wrong
    // option or a second file name.
    static void ParseCommandLine(const std::vector<std::string>& arrArgs, CCommandLineInfo& info);
    // New or Open; a file named that does not exist yet opens as a new,
    // empty document by that name, which Save creates.
    bool ProcessShellCommand(const CCommandLineInfo& info);
    CDocument* OpenDocumentFile(const std::string& strPath);
    // Asks to save a modified document; false when the user cancelled.
    bool SaveAllModified();

    // Set once the program has been asked to quit.
    bool IsQuitRequested() const { return m_bQuitRequested; }
    void RequestQuit();

protected:
    const CMDMAP* GetCommandMap() const override;
    void OnFileNew();
    void OnFileOpen();
    void OnOpenRecentFile(UINT nID);
    void OnAppExit();
    void OnFilePrintSetup();

private:
    static CWinApp* s_pApp;

    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<QObject> m_pIdleDriver;
    std::unique_ptr<QPrinter> m_pPrinter;
    bool m_bQuitRequested = false;
};

// Keeps the window alive during a long loop: handles the pending events,
// then runs the idle work. False once the program has been asked to quit.
// Inside a CPumpSlice it does so once a slice and otherwise costs a clock
// read. Under a CInputHold keys and clicks wait.
bool PumpMessages();
