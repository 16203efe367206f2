// The Quillet application object: settings, the document template and the
// command line.

#include "app/CQuilletApp.h"

#include "align/AlignCommands.h"
#include "app/CAboutBox.h"
#include "app/CMainFrame.h"
#include "base/CPendingSave.h"
#include "framework/CFrameWnd.h"
#include "framework/CSingleDocTemplate.h"
#include "platform/Prompts.h"
#include "recovery/CRecoveryFile.h"
#include "res/ResourceData.h"
#include "xml/CQuilletDoc.h"

#include <iterator>

CQuilletApp::CQuilletApp(std::vector<std::string> arrArgs) : m_arrArgs(std::move(arrArgs)) {}

bool CQuilletApp::InitInstance()
{
    InitResourceData();
    // A save killed half-way may have left a temporary file beside its
    // target; that of a copy still running stays.
    CPendingSave::SetFolder(CRecoveryFile::Directory() + "/saving");
    CPendingSave::RemoveAbandoned();
    LoadStdProfileSettings(4);
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CQuilletDoc>(); },
        [] { return std::make_unique<CMainFrame>(); }));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(m_arrArgs, cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return false;
    GetMainWnd()->show();
    OfferRecovery();
    return true;
}

// Unsaved edits left by a copy that crashed or was killed: the file opened
// from the command line has been offered its own already; a recovered text
// is not replaced by another.
void CQuilletApp::OfferRecovery()
{
    auto* pDoc = static_cast<CQuilletDoc*>(GetDocument());
    if (!pDoc || pDoc->IsModified())
        return;
    pDoc->Recovery().OfferAtStartUp([this](const std::string& strPath) {
        if (!strPath.empty())
            return OpenDocumentFile(strPath) != nullptr;
        OnFileNew();
        return GetDocument() != nullptr;
    });
}

const CMDMAP* CQuilletApp::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(ID_APP_ABOUT, &CQuilletApp::OnAbout),
        OnCommand(ID_XML_ALIGN, &CQuilletApp::OnAlignDocument),
        OnCommand(ID_XML_ALIGN_PROPERTIES, &CQuilletApp::OnAlignmentProperties),
        OnCommand(ID_XML_FORMAT, &CQuilletApp::OnFormatDocument),
        OnCommand(ID_XML_LINEARIZE, &CQuilletApp::OnLinearizeDocument),
    };
    static const CMDMAP s_map = {CWinApp::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CQuilletApp::OnAbout()
{
    CAboutBox dlg(GetMainWnd());
    DoModal(dlg);
}

// The document's alignment commands; their dialogs live beside the pass.
void CQuilletApp::OnAlignDocument()
{
    if (auto* pDoc = static_cast<CQuilletDoc*>(GetDocument()))
        ::OnAlignDocument(*pDoc);
}

void CQuilletApp::OnAlignmentProperties()
{
    ::OnAlignmentProperties();
}

void CQuilletApp::OnFormatDocument()
{
    if (auto* pDoc = static_cast<CQuilletDoc*>(GetDocument()))
        ::OnFormatDocument(*pDoc);
}

void CQuilletApp::OnLinearizeDocument()
{
    if (auto* pDoc = static_cast<CQuilletDoc*>(GetDocument()))
        ::OnLinearizeDocument(*pDoc);
}
