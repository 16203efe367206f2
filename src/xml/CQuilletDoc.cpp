// Quillet's document: the text, its parse and tree, opening, saving and
// reloading.

#include "xml/CQuilletDoc.h"

#include "base/CUtf8.h"
#include "framework/CArchive.h"
#include "framework/CCmdUI.h"
#include "framework/CTaskProgress.h"
#include "framework/CView.h"
#include "platform/CFilePath.h"
#include "platform/CWaitCursor.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "textbuffer/ContentHash.h"
#include "textbuffer/TextEncoding.h"
#include "xml/CLibXmlReader.h"
#include "xml/CPacedInputSource.h"
#include "xml/CShowXmlLineMessage.h"
#include "xml/CTextBufferSource.h"
#include "xml/CXmlContentHandler.h"
#include "xml/CXmlErrorHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The character at pt of strLine for a message: itself, its code point and
// where it stands, the column counting characters as the status bar does.
std::string DescribeCharacterAt(const std::string& strLine, CPoint pt)
{
    const char* const pBegin = strLine.data();
    const char* const pEnd = pBegin + strLine.size();
    int nColumn = 1;
    for (const char* p = pBegin; p < pBegin + pt.x; p += CUtf8::CharLength(p, pEnd))
        ++nColumn;
    const char* pChar = pBegin + pt.x;
    const int nLen = pChar < pEnd ? CUtf8::CharLength(pChar, pEnd) : 0;
    char szCode[16] = "";
    if (nLen > 0)
        std::snprintf(szCode, sizeof szCode, "U+%04X", static_cast<unsigned>(CUtf8::Decode(pChar, nLen)));
    return "\u201c" + std::string(pChar, static_cast<size_t>(nLen)) + "\u201d (" + szCode + ") at line " +
           std::to_string(pt.y + 1) + ", column " + std::to_string(nColumn);
}

// Where the declaration at the start of the text names its encoding (the
// name may stand on a later line than "<?xml"); an empty name when it
// names none.
struct DECLAREDNAME {
    std::string strName;
    CPoint ptStart;
    CPoint ptEnd;
};

DECLAREDNAME FindDeclaredName(const CTextBuffer& text)
{
    constexpr size_t kLookedAt = 1024; // as much of the file as Open looks at
    std::string strStart;
    std::vector<size_t> arrLineStarts;
    for (int i = 0; i < text.LineCount() && strStart.size() < kLookedAt && strStart.find("?>") == std::string::npos;
         ++i) {
        arrLineStarts.push_back(strStart.size());
        strStart.append(text.LineChars(i), std::min<size_t>(text.LineLength(i), kLookedAt)).push_back('\n');
    }
    strStart.resize(std::min(strStart.size(), kLookedAt));
    size_t nAt = 0;
    const std::string_view name = DeclaredEncoding(strStart, nAt);
    const auto pointAt = [&arrLineStarts](size_t nOffset) {
        const size_t nLine = static_cast<size_t>(
            std::upper_bound(arrLineStarts.begin(), arrLineStarts.end(), nOffset) - arrLineStarts.begin() - 1);
        return CPoint(static_cast<int>(nOffset - arrLineStarts[nLine]), static_cast<int>(nLine));
    };
    if (name.empty())
        return {};
    return {std::string(name), pointAt(nAt), pointAt(nAt + name.size())};
}

// The file just saved as the next journal's original; unknown when it
// cannot be looked at.
FILEIDENTITY SavedFile(const std::string& strPath)
{
    FILEIDENTITY saved;
    return ReadFileIdentity(strPath.c_str(), saved) ? saved : FILEIDENTITY();
}

// Holds the parse's error reports until it is known whether the parse
// counts; unless taken, they are dropped.
class CReportHold {
public:
    CReportHold(CXmlErrorHandler* pHandler, const CTextBuffer& text) : m_pHandler(pHandler)
    {
        if (m_pHandler)
            m_pHandler->BeginReports(text);
    }
    ~CReportHold()
    {
        if (m_pHandler)
            m_pHandler->EndReports();
    }
    CReportHold(const CReportHold&) = delete;
    CReportHold& operator=(const CReportHold&) = delete;

    bool Any() const { return m_pHandler && m_pHandler->HasReports(); }

    std::vector<XMLREPORT> Take()
    {
        std::vector<XMLREPORT> arrReports;
        if (m_pHandler)
            arrReports = m_pHandler->EndReports();
        m_pHandler = nullptr;
        return arrReports;
    }

private:
    CXmlErrorHandler* m_pHandler;
};

class CBusyScope {
public:
    explicit CBusyScope(bool& bBusy) : m_bBusy(bBusy) { m_bBusy = true; }
    ~CBusyScope() { m_bBusy = false; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    bool& m_bBusy;
};

class CParseHookScope {
public:
    CParseHookScope(ISAXXMLReader& reader, IXmlParseHook* pHook) : m_reader(reader) { m_reader.putParseHook(pHook); }
    ~CParseHookScope() { m_reader.putParseHook(nullptr); }
    CParseHookScope(const CParseHookScope&) = delete;
    CParseHookScope& operator=(const CParseHookScope&) = delete;

private:
    ISAXXMLReader& m_reader;
};

} // namespace

CQuilletDoc::CQuilletDoc() : m_TextBuffer(this)
{
    m_lfEditor.lfWeight = 400;
    std::strcpy(m_lfEditor.lfFaceName, "Courier");
    if (!CreateReader())
        MessageBoxWithTitle(LoadResString(IDS_NO_SAX_READER), LoadResString(IDS_XML_ERROR_TITLE),
                            MB_OK | MB_ICONERROR);
}

CQuilletDoc::~CQuilletDoc()
{
    m_TextBuffer.DiscardAll();
}

void CQuilletDoc::Serialize(CArchive& ar)
{
    if (!ar.IsStoring())
        return; // the buffer reads the file itself
    CContentHash hash;
    uint64_t nSize = 0;
    const bool bWritten = m_TextBuffer.WriteSavedText([&ar, &hash, &nSize](const char* pch, size_t nLen) {
        hash.Add(pch, nLen);
        nSize += nLen;
        return ar.Write(pch, nLen);
    });
    m_nSavedHash = hash.Value();
    if (bWritten)
        m_Recovery.NoteSaving(nSize, m_nSavedHash);
}

void CQuilletDoc::DeleteContents()
{
    CDocument::DeleteContents();
    m_Recovery.Discard();
    m_TextBuffer.DiscardAll();
}

bool CQuilletDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    if (!m_TextBuffer.CreateEmpty(LINEEND_CRLF))
        return false;
    m_fileOnDisk.Forget();
    m_Recovery.Restart({}, {}, 0);
    m_ElementTree.DeleteAllItems();
    SetTreeState({});
    return true;
}

bool CQuilletDoc::OnOpenDocument(const std::string& strPath)
{
    return OpenFile(strPath, nullptr);
}

// The file is read beside the current text, which it replaces only once it
// is all in: the user may abandon the reading, and a file that cannot be
// read leaves the current text as it was. The new text is shown at once;
// its tree is read after, while the user may look through the text, which
// no edit changes until the tree is complete (or the user abandons it,
// keeping the part read).
bool CQuilletDoc::OpenFile(const std::string& strPath, const RELOADPLACE* pPlace)
{
    if (m_bBusy)
        return false;
    CTextBuffer loaded;
    const int nError = LoadApart(strPath, loaded);
    if (nError == ECANCELED) {
        SetOpenCancelled(true);
        return false;
    }
    if (nError != 0) {
        ReportOpenFailure(strPath, nError);
        return false;
    }
    ClearForOpen();
    m_TextBuffer.TakeText(loaded);
    m_fileOnDisk.Remember(m_TextBuffer.LoadedFile());
    m_ElementTree.DeleteAllItems();
    SetTreeState({});
    StampParse(false, false);
    const std::string strFile = CFilePath::Absolute(strPath);
    // The loaded text is the journal's starting point, not an edit of it.
    if (!m_Recovery.OfferLeftovers(strFile))
        m_Recovery.Restart(strFile, m_TextBuffer.LoadedFile(), m_TextBuffer.LoadedHash());
    ShowOpenedText(strPath);
    if (pPlace) {
        RELOADPLACE place = *pPlace;
        UpdateAllViews(nullptr, HINT_RESTORE_PLACE, &place);
    }
    // A malformed file still opens; its errors are reported.
    bool bCompleted = false;
    if (m_pReader)
        ReadTree(nullptr, FormatPrompt(IDS_READING_TREE_OF, GetTitle()), CInputHold::HoldEdits, bCompleted);
    if (pPlace) {
        // A reload keeps the place it is at over the line of an error report.
        RELOADPLACE now;
        UpdateAllViews(nullptr, HINT_KEEP_PLACE, &now);
        UpdateAllViews(nullptr, HINT_RESTORE_PLACE, &now);
    }
    PostEncodingReason();
    return true;
}

// A file shown as its bytes says why, after the parse's own reports, and
// selects the line it speaks of.
void CQuilletDoc::PostEncodingReason() const
{
    const TEXTENCODING& encoding = m_TextBuffer.Encoding();
    if (!encoding.bAsBytes || m_TextBuffer.LineCount() == 0)
        return;
    const int nLine = static_cast<int>(std::min<size_t>(encoding.nReasonLine, m_TextBuffer.LineCount() - 1));
    ShowXmlLine(nLine, m_TextBuffer.LineLength(nLine), std::make_unique<std::string>(encoding.strReason));
}

// Reads the file, showing how far it got; 0, or the errno of the failure
// (ECANCELED: the user abandoned the open).
int CQuilletDoc::LoadApart(const std::string& strPath, CTextBuffer& loaded)
{
    const CBusyScope busy(m_bBusy);
    const CWaitCursor wait;
    CTaskProgress progress(FormatPrompt(IDS_OPENING, CFilePath::FileName(strPath)));
    const auto readStep = [&progress](size_t nDone, size_t nTotal) { return progress.Step(nDone, nTotal); };
    if (!loaded.LoadText(strPath.c_str(), LINEEND_DETECT, readStep))
        return progress.IsCancelled() ? ECANCELED : errno;
    return 0;
}

bool CQuilletDoc::OnSaveDocument(const std::string& strPath)
{
    // Save As onto another file is the user's own choice of what to replace.
    if (CFilePath::Absolute(strPath) == GetPathName() && m_fileOnDisk.Look(strPath) == CFileOnDisk::Changed &&
        AfxMessageBox(FormatPrompt(IDS_FILE_CHANGED_SAVE, strPath), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // Until the new file is in place, what was typed is safe only in the
    // recovery file.
    m_Recovery.WritePending();
    const CBusyScope saving(m_bSaving);
    if (!FollowDeclaration() || !AllowSaveInEncoding() || !CDocument::OnSaveDocument(strPath))
        return false;
    // Undo or redo away from the text just written marks the document
    // modified again.
    m_TextBuffer.MarkSaved();
    SetMessageText(strPath);
    m_TextBuffer.SetReadOnlyFlag(false);
    const FILEIDENTITY saved = SavedFile(strPath);
    m_fileOnDisk.Remember(saved);
    m_Recovery.Restart(CFilePath::Absolute(strPath), saved, m_nSavedHash);
    return true;
}

// The file is saved in the encoding its declaration names as the text now
// stands, the one Open would read it in: an undo, a redo or an edit may
// have changed the declaration since the encoding was chosen.
bool CQuilletDoc::FollowDeclaration()
{
    const DECLAREDNAME declared = FindDeclaredName(m_TextBuffer);
    if (m_TextBuffer.Encoding().IsFoundUnder(declared.strName))
        return true;
    const TEXTENCODING named = EncodingDeclaredAs(declared.strName);
    if (named.bAsBytes)
        return OfferUtf8(FormatPrompt(IDS_SAVE_UNWRITABLE_ENCODING, declared.strName));
    m_TextBuffer.SetEncoding(named);
    return true;
}

// A text that its file's encoding cannot hold is not written at all: the
// user may save it in UTF-8 instead.
bool CQuilletDoc::AllowSaveInEncoding()
{
    const TEXTENCODING& encoding = m_TextBuffer.Encoding();
    CPoint pt(-1, -1);
    if (m_TextBuffer.IsEncodable(&pt))
        return true;
    if (pt.y < 0)
        return OfferUtf8(FormatPrompt(IDS_SAVE_UNWRITABLE_ENCODING, encoding.strName));
    const std::string strLine(m_TextBuffer.LineChars(pt.y), m_TextBuffer.LineLength(pt.y));
    return OfferUtf8(FormatPrompt(IDS_SAVE_UNENCODABLE, DescribeCharacterAt(strLine, pt), encoding.strName));
}

// Nothing is written unless the user takes UTF-8 instead.
bool CQuilletDoc::OfferUtf8(const std::string& strWhyNot)
{
    if (AfxMessageBox(strWhyNot, MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    ConvertToUtf8();
    return true;
}

void CQuilletDoc::OnFileConvertUtf8() { ConvertToUtf8(); }

void CQuilletDoc::OnUpdateFileConvertUtf8(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_TextBuffer.Encoding().IsConverted() && !m_TextBuffer.IsReadOnly());
}

// The declaration's encoding is replaced in one step, so that one undo
// gives it back; the text itself is UTF-8 already.
void CQuilletDoc::ConvertToUtf8()
{
    const DECLAREDNAME declared = FindDeclaredName(m_TextBuffer);
    if (!declared.strName.empty()) {
        const CPoint& ptFrom = declared.ptStart;
        int nEndLine = 0;
        int nEndChar = 0;
        m_TextBuffer.OpenStepGroup(false);
        m_TextBuffer.RemoveRange(nullptr, ptFrom.y, ptFrom.x, declared.ptEnd.y, declared.ptEnd.x, EA_REPLACE);
        m_TextBuffer.InsertString(nullptr, ptFrom.y, ptFrom.x, "UTF-8", nEndLine, nEndChar, EA_REPLACE);
        m_TextBuffer.CloseStepGroup(nullptr);
    }
    m_TextBuffer.SetEncoding(TEXTENCODING());
    SetModifiedFlag(true);
}

void CQuilletDoc::OnNewFile(const std::string& strPath)
{
    CDocument::OnNewFile(strPath);
    m_fileOnDisk.RememberAbsent();
}

// Activation comes back after every message box and dialog: each change is
// asked about once, and never while the file is being read or replaced.
void CQuilletDoc::OnFrameActivated()
{
    if (m_bBusy || m_bSaving || GetPathName().empty())
        return;
    const std::string strPath = GetPathName();
    switch (m_fileOnDisk.LookForNews(strPath)) {
    case CFileOnDisk::Deleted:
        AfxMessageBox(FormatPrompt(IDS_FILE_DELETED, strPath), MB_OK | MB_ICONWARNING);
        break;
    case CFileOnDisk::Changed: {
        std::string strAsk = FormatPrompt(IDS_FILE_CHANGED_RELOAD, strPath);
        UINT nType = MB_YESNO | MB_ICONQUESTION;
        if (IsModified()) {
            strAsk += LoadResString(IDS_FILE_CHANGED_LOSES_EDITS);
            nType |= MB_DEFBUTTON2;
        }
        if (AfxMessageBox(strAsk, nType) == IDYES)
            Reload();
        break;
    }
    case CFileOnDisk::Unchanged:
        break;
    }
}

void CQuilletDoc::Reload()
{
    RELOADPLACE place;
    UpdateAllViews(nullptr, HINT_KEEP_PLACE, &place);
    const bool bWasModified = IsModified();
    const std::string strPath = GetPathName();
    if (!OpenFile(strPath, &place))
        SetModifiedFlag(bWasModified); // the text stays as it was
}

// The edits of a command that failed are undone; the caret goes where the
// first of them was made.
bool CQuilletDoc::AbandonCommand(long long nMark)
{
    CPoint ptCaret;
    return m_TextBuffer.UndoTo(static_cast<uint64_t>(nMark), ptCaret);
}

// Parsing

bool CQuilletDoc::CreateReader()
{
    m_pContentHandler.reset();
    m_pErrorHandler.reset();
    try {
        m_pReader = std::make_unique<CLibXmlReader>();
        m_pContentHandler = std::make_unique<CXmlContentHandler>();
        m_pErrorHandler = std::make_unique<CXmlErrorHandler>(m_TextBuffer);
    } catch (const std::bad_alloc&) {
        m_pReader.reset();
        return false;
    }
    m_pReader->putContentHandler(m_pContentHandler.get());
    m_pReader->putErrorHandler(m_pErrorHandler.get());
    return true;
}

bool CQuilletDoc::ParseDocument()
{
    bool bCompleted = false;
    return ParseDocument(nullptr, IDS_PARSING, bCompleted);
}

bool CQuilletDoc::ParseDocument(IXmlParseHook* pHook, UINT nIDPrompt, bool& bCompleted)
{
    bCompleted = false;
    if (!m_pReader || m_bBusy)
        return false;
    const CWaitCursor wait;
    return ReadTree(pHook, FormatPrompt(nIDPrompt, GetTitle()), CInputHold::HoldAll, bCompleted);
}

// The parse with its progress in the status bar and the tree pane; input
// is held as kind says.
bool CQuilletDoc::ReadTree(IXmlParseHook* pHook, const std::string& strPrompt, CInputHold::Kind kind,
                           bool& bCompleted)
{
    // Typing after a parse is a new step, undone apart from what came before.
    m_TextBuffer.EndTypingRun();
    // The tree empties as the parse starts and the new one is built in the
    // old one's memory, so a big document never holds two trees at once.
    CElementTree tree;
    m_ElementTree.SwapItems(tree);
    tree.DeleteAllItems();
    StampParse(false, false);
    CLineDepthMap depths;
    CReportHold reports(m_pErrorHandler.get(), m_TextBuffer);
    bool bWellFormed = false;
    {
        const CBusyScope busy(m_bBusy);
        CTaskProgress progress(strPrompt, kind);
        const auto step = [this, &progress](size_t nDone, size_t nTotal) {
            const int nPercent = nTotal == 0 ? 0 : static_cast<int>(std::min(nDone, nTotal) * 100 / nTotal);
            SetTreeState({TREESTATE::Reading, nPercent, 0});
            return progress.Step(nDone, nTotal);
        };
        const CParseHookScope hook(*m_pReader, pHook);
        bCompleted = ParseApart(m_TextBuffer, tree, depths, bWellFormed, step);
    }
    TakeParse(tree, depths);
    if (!bCompleted) {
        ReportPartialTree();
        return false;
    }
    SetTreeState({});
    StampParse(bWellFormed, !reports.Any());
    // A parse without reports leaves no earlier parse's report standing.
    if (!PostReports(reports.Take()))
        SetMessageText(GetPathName());
    return bWellFormed;
}

bool CQuilletDoc::ParseAlong(IXmlParseHook* pHook, UINT nIDPrompt, bool& bCompleted)
{
    if (!m_pReader || m_bBusy || m_nQuietChanges != m_TextBuffer.ChangeCount())
        return ParseDocument(pHook, nIDPrompt, bCompleted);
    m_TextBuffer.EndTypingRun();
    CReportHold reports(m_pErrorHandler.get(), m_TextBuffer);
    bool bWellFormed = false;
    {
        const CBusyScope busy(m_bBusy);
        const CWaitCursor wait;
        CTaskProgress progress(FormatPrompt(nIDPrompt, GetTitle()));
        const CParseHookScope hook(*m_pReader, pHook);
        m_pReader->putContentHandler(nullptr);
        CTextBufferSource source(m_TextBuffer);
        const size_t nLength = source.Length();
        bCompleted = true;
        CPacedInputSource input(source, [&](size_t nDone) { return bCompleted = progress.Step(nDone, nLength); });
        bWellFormed = m_pReader->parse(input);
        m_pReader->putContentHandler(m_pContentHandler.get());
    }
    if (bCompleted)
        PostReports(reports.Take());
    return bCompleted && bWellFormed;
}

void CQuilletDoc::TakeMovedLines(uint64_t nChanges, const std::function<int(HTREEITEM, int, int)>& remap,
                                 CLineDepthMap& depths)
{
    const bool bParsed = m_nParsedChanges == nChanges;
    const bool bQuiet = m_nQuietChanges == nChanges;
    m_ElementTree.RemapData(remap);
    m_mapLineDepth.TakeParse(std::move(depths));
    StampParse(bParsed, bQuiet);
}

// A cancelled parse keeps the part of the tree it read, and says so.
void CQuilletDoc::ReportPartialTree()
{
    const size_t nItems = m_ElementTree.GetCount();
    const int nLastLine = nItems == 0 ? 0 : m_ElementTree.GetItemData(static_cast<HTREEITEM>(nItems));
    SetTreeState({TREESTATE::Partial, 0, nLastLine});
    if (nItems == 0)
        SetMessageText(LoadResString(IDS_PARSE_CANCELLED_EMPTY));
    else
        SetMessageText(FormatPrompt(IDS_PARSE_CANCELLED, std::to_string(nLastLine)));
}

// Only the tree pane shows it: the XML view has no need to repaint.
void CQuilletDoc::SetTreeState(const TREESTATE& state)
{
    if (state == m_treeState)
        return;
    m_treeState = state;
    const CView* pXmlView = FindXmlView();
    for (CView* pView : GetViews()) {
        if (pView != pXmlView)
            pView->OnUpdate(nullptr, HINT_TREE_STATE, nullptr);
    }
}

// The parse builds a tree and map of its own and gives the event loop a
// turn between pieces of the text, once a time slice, so that the window
// repaints (keys and clicks wait, so nothing edits the text or starts a
// command while it is read); false when step abandoned it.
bool CQuilletDoc::ParseApart(const CTextBuffer& text, CElementTree& tree, CLineDepthMap& depths, bool& bWellFormed,
                             const ParseStep& step)
{
    m_pContentHandler->SetTarget(tree, depths, text.LineCount());
    CTextBufferSource source(text);
    const size_t nLength = source.Length();
    bool bGoOn = true;
    CPacedInputSource input(source, [&](size_t nDone) { return bGoOn = step(nDone, nLength); });
    bWellFormed = m_pReader->parse(input);
    return bGoOn;
}

void CQuilletDoc::TakeParse(CElementTree& tree, CLineDepthMap& depths)
{
    m_ElementTree.SwapItems(tree);
    m_mapLineDepth.TakeParse(std::move(depths));
}

void CQuilletDoc::StampParse(bool bWellFormed, bool bQuiet)
{
    m_nParsedChanges = bWellFormed ? m_TextBuffer.ChangeCount() : UINT64_MAX;
    m_nQuietChanges = bWellFormed && bQuiet ? m_nParsedChanges : UINT64_MAX;
}

bool CQuilletDoc::IsTextParsed() const
{
    return m_nParsedChanges == m_TextBuffer.ChangeCount();
}

bool CQuilletDoc::ParseUnlessParsed()
{
    if (m_nQuietChanges == m_TextBuffer.ChangeCount())
        return true;
    return ParseDocument();
}

void CQuilletDoc::OnParseDocument()
{
    ParseDocument();
}

void CQuilletDoc::AddXmlView(CView* pView, ITextBufferView* pTextView)
{
    AddView(pView);
    m_pXmlView = pView;
    m_pXmlTextView = pTextView;
}

// A view leaves the list as it is destroyed: the XML view is one only
// while it is there.
CView* CQuilletDoc::FindXmlView() const
{
    const std::vector<CView*>& arrViews = GetViews();
    return std::find(arrViews.begin(), arrViews.end(), m_pXmlView) != arrViews.end() ? m_pXmlView : nullptr;
}

ITextBufferView* CQuilletDoc::XmlTextView() const
{
    return FindXmlView() ? m_pXmlTextView : nullptr;
}

// True when there was a report to post.
bool CQuilletDoc::PostReports(std::vector<XMLREPORT> arrReports) const
{
    for (XMLREPORT& report : arrReports)
        ShowXmlLine(report.nLine, report.nLength, std::make_unique<std::string>(std::move(report.strText)));
    return !arrReports.empty();
}

// Posted, not shown at once: the view selects the line once the caller
// has finished.
void CQuilletDoc::ShowXmlLine(int nLine, int nLength, std::unique_ptr<std::string> pText, bool bTakeFocus) const
{
    CView* pView = FindXmlView();
    if (!pView)
        return;
    const SHOWLINEINFO info = {pView, CPoint(0, nLine), nLength};
    pView->PostMessage(std::make_unique<CShowXmlLineMessage>(info, std::move(pText), bTakeFocus));
}

int CQuilletDoc::XmlViewLineLength(int nLine) const
{
    return nLine >= 0 && nLine < m_TextBuffer.LineCount() ? m_TextBuffer.LineLength(nLine) : 0;
}

const CMDMAP* CQuilletDoc::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        OnCommand(ID_XML_PARSE, &CQuilletDoc::OnParseDocument),
        OnCommand(ID_FILE_CONVERT_UTF8, &CQuilletDoc::OnFileConvertUtf8, &CQuilletDoc::OnUpdateFileConvertUtf8),
    };
    static const CMDMAP s_map = {CDocument::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}
