#pragma once

#include "base/Geometry.h"
#include "textbuffer/EditStep.h"
#include "textbuffer/FileIdentity.h"
#include "textbuffer/ITextBufferView.h"
#include "textbuffer/LargeBlock.h"
#include "textbuffer/TextBufferDefs.h"
#include "textbuffer/TextEncoding.h"
#include "textbuffer/CTextFileReader.h"
#include "textbuffer/TextLine.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CEditHint;
class CTextRewrite;
class CTextSegments;

// The text of one document as an array of lines, the only place where text
// changes. Views attach to it, read lines, ask it to insert or remove text,
// and are told after every change what changed and how positions moved.
// Every change made through InsertString or RemoveRange is recorded for undo.
//
// Positions are (x, y): y the 0-based line, x the 0-based byte in the line.
// A line index outside 0 .. LineCount() - 1, or a character index outside
// its line, throws std::out_of_range before anything changes. Running out of
// memory throws std::bad_alloc, except in LoadText, which then fails.
class CTextBuffer {
public:
    using WriteFunc = std::function<bool(const char* pch, size_t nLen)>;

    CTextBuffer();
    virtual ~CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    // Life cycle. CreateEmpty and a successful LoadText replace the whole
    // text and undo history. LoadText returns false, with errno telling why
    // and the buffer as it was, when the file cannot be read whole; step is
    // called between pieces of the load (reading the bytes, then hashing and
    // splitting them) and may abandon it (ECANCELED).
    bool CreateEmpty(int nLineEnd);
    bool LoadText(const char* pszPath, int nLineEnd, const ReadStep& step = {});
    // Takes over the whole text, style, read-only state and file identity
    // of loaded, which is left empty; the history starts anew. A file can
    // so be loaded beside the text it is to replace.
    void TakeText(CTextBuffer& loaded);
    void DiscardAll();
    // The file the last successful LoadText read, as it was opened (its
    // size that of the bytes read), and the content hash of those bytes.
    const FILEIDENTITY& LoadedFile() const { return m_loadedFile; }
    uint64_t LoadedHash() const { return m_nLoadedHash; }

    // The encoding the file was found in (LoadText decodes it into UTF-8
    // when that is exact); saving writes the text in it again.
    const TEXTENCODING& Encoding() const { return m_encoding; }
    void SetEncoding(const TEXTENCODING& encoding) { m_encoding = encoding; }

    // Saving: every line followed by its own terminator, except the last;
    // a single empty line is an empty file. SavedText is the text itself;
    // WriteSavedText hands the file's bytes over in pieces, in the file's
    // encoding after its byte-order mark, and stops with false at the first
    // piece fnWrite refuses, or at a character the encoding cannot hold,
    // whose position pUnencodable then receives.
    void SavedText(std::string& strText) const;
    bool WriteSavedText(const WriteFunc& fnWrite, CPoint* pUnencodable = nullptr) const;
    // Whether WriteSavedText can encode the whole text, so that a save that
    // cannot is refused before anything is written; where it cannot,
    // pUnencodable receives the first character it stops at, if known.
    bool IsEncodable(CPoint* pUnencodable = nullptr) const;
    // The text as it stands now is the saved one; undoing or redoing away
    // from here marks the buffer modified.
    void MarkSaved();

    // Views, notified in attach order; not owned.
    void AttachView(ITextBufferView* pView);
    void DetachView(ITextBufferView* pView);
    void NotifyViews(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine);
    // Rises with every notification: a text whose count has not moved is
    // the same text.
    uint64_t ChangeCount() const { return m_nChanges; }

    // Reading.
    int LineCount() const { return static_cast<int>(m_arrLines.size()); }
    int LineLength(int nLine) const;
    const char* LineChars(int nLine) const;
    uint32_t LineFlags(int nLine) const;
    // The text from (nChar1, nLine1) up to (nChar2, nLine2), lines joined with
    // pszLineEnd, or with CR LF when it is null.
    void CopyText(int nLine1, int nChar1, int nLine2, int nChar2, std::string& strText,
                  const char* pszLineEnd = nullptr) const;
    // The same, each line followed by its own terminator.
    void CopyTextWithLineEnds(int nLine1, int nChar1, int nLine2, int nChar2, std::string& strText) const;
    // The document's style: new lines take it.
    int LineEndStyle() const { return m_nLineEnd; }
    const char* LineEndText() const { return TerminatorOf(m_nLineEnd); }
    // The style of the terminator that ends line nLine, as it was loaded or
    // as an edit gave it; the last line has none, whatever this says.
    int LineEndStyleOf(int nLine) const { return LineEndStyleIn(LineFlags(nLine), m_nLineEnd); }
    const char* LineEndTextOf(int nLine) const { return TerminatorOf(LineEndStyleOf(nLine)); }
    static const char* TerminatorOf(int nStyle);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnlyFlag(bool bReadOnly) { m_bReadOnly = bReadOnly; }
    bool IsDirty() const { return m_bDirty; }

    // Changing text. Each returns false, changing nothing, on a read-only
    // buffer. pszText is split into lines at CR and CR LF; a lone LF is an
    // ordinary character. nEndLine / nEndChar receive the position just
    // after the inserted text.
    bool InsertNoUndo(ITextBufferView* pSource, int nLine, int nChar, const char* pszText, int& nEndLine,
                      int& nEndChar);
    bool RemoveNoUndo(ITextBufferView* pSource, int nLine1, int nChar1, int nLine2, int nChar2);
    // Inserts the given lines as they are: no line end is looked for in them;
    // the new lines take the line ends the segments give them.
    bool InsertSegments(ITextBufferView* pSource, int nLine, int nChar, CTextSegments& segments, int& nEndLine,
                        int& nEndChar);
    bool InsertString(ITextBufferView* pSource, int nLine, int nChar, const char* pszText, int& nEndLine,
                      int& nEndChar, int nAction);
    // The same, keeping strText itself in the undo history instead of a
    // copy: a big paste is not copied again. The text ends at its first NUL.
    bool InsertString(ITextBufferView* pSource, int nLine, int nChar, std::string&& strText, int& nEndLine,
                      int& nEndChar, int nAction);
    bool RemoveRange(ITextBufferView* pSource, int nLine1, int nChar1, int nLine2, int nChar2, int nAction);
    // Replaces every place pRewrite lists at once, recorded as one undo
    // step named by nAction; the views are told once, with VU_REWRITE and
    // a hint that maps positions across it, and a line's flags go with its
    // first character that stays (or the text after what was replaced).
    // The new text is built beside the old one and put in place at the end,
    // so false changes nothing: a read-only buffer, a place that does not
    // hold the text the rewrite says, or step (called now and then with
    // the places done and their total) abandoning it.
    using RewriteStep = std::function<bool(size_t nDone, size_t nTotal)>;
    bool Rewrite(ITextBufferView* pSource, std::shared_ptr<const CTextRewrite> pRewrite, int nAction,
                 const RewriteStep& step = {});
    virtual void SetDirty(bool bDirty);
    // Gives line nLine back the line-end bits (LINE_END_MASK) it had when
    // its text was recorded, as a recovery snapshot does for its first line.
    // Not an edit: nothing is recorded, and no view is told.
    void RestoreLineEnd(int nLine, uint32_t dwLineEndBits);

    // Line flags. nLine -1 in ChangeLineFlag means the first line carrying
    // the bit; dwMask must have exactly one bit set.
    void ChangeLineFlag(int nLine, uint32_t dwMask, bool bSet, bool bOnlyOne);
    int FindFlaggedLine(uint32_t dwMask) const;
    int LineWithMark(uint32_t dwMask) const;
    int NextFreeBookmark(int nLine) const;
    int PrevFreeBookmark(int nLine) const;

    // Undo history.
    bool HasUndo() const { return m_nStepPos > 0; }
    bool HasRedo() const { return m_nStepPos < static_cast<int>(m_arrSteps.size()); }
    void OpenStepGroup(bool bJoinPrevious);
    void CloseStepGroup(ITextBufferView* pSource);
    bool UndoGroup(CPoint& ptCaret);
    bool RedoGroup(CPoint& ptCaret);
    void DescribeUndo(std::string& strDesc) const;
    void DescribeRedo(std::string& strDesc) const;
    virtual bool DescribeAction(int nAction, std::string& strDesc) const;
    void ClearSteps();
    // A character typed at pt continues the last group only when that group
    // ended with typing at pt and nothing happened since: no other edit,
    // undo, redo or save here, no caret move or parse reported by EndTypingRun.
    bool ContinuesTyping(CPoint pt) const { return m_bTypingRun && pt == m_ptTypingRunEnd; }
    void EndTypingRun() { m_bTypingRun = false; }
    // Where the history stands; it keeps its meaning as old steps are
    // dropped or cleared.
    uint64_t HistoryMark() const { return m_nStepsBefore + static_cast<uint64_t>(m_nStepPos); }
    // Gives back the text of nMark by undoing, one step at a time, what was
    // recorded since, and forgets those steps (a command that failed half-way
    // leaves no redo); closes a group left open. False, changing nothing,
    // when some of the steps are no longer held or were undone.
    bool UndoTo(uint64_t nMark, CPoint& ptCaret);

private:
    // At most this much text of the file beside a long line lets the line
    // take over the file's bytes (MoveOutOfLoadedText).
    static constexpr size_t kSmallRest = size_t(1) << 20;

    void CheckLine(int nLine) const;
    void CheckPosition(int nLine, int nChar) const;
    void CheckRange(int nLine1, int nChar1, int nLine2, int nChar2) const;
    void ReserveLines(int nMore);
    bool InLoadedText(const TEXTLINE& line) const;
    char* FreeBytesBefore(int nLine);
    void MoveOutOfLoadedText(int nLine);
    void ReplaceText(TextLineTable&& arrLines, CLargeBytes&& bytes, int nLineEnd, bool bReadOnly);
    bool WriteText(const WriteFunc& fnWrite) const;
    CPoint PositionAfter(size_t nBytes) const;
    size_t TextLength(int nLine1, int nLine2, size_t nLineEndLen) const;
    template <class LineEnd>
    void CopyJoined(int nLine1, int nChar1, int nLine2, int nChar2, std::string& strText, size_t nMaxLineEnd,
                    LineEnd lineEnd) const;
    // Builds the rewritten text and puts it in place; ptFirst receives
    // where the first replacement ends up.
    bool ApplyRewrite(ITextBufferView* pSource, const CTextRewrite& rewrite, bool bForward, const RewriteStep& step,
                      CPoint& ptFirst);
    void ReleaseUnusedLoadedText() noexcept;

    // Records a step, in a group of its own unless a group is open.
    void RecordStep(ITextBufferView* pSource, bool bInsert, CPoint ptFrom, CPoint ptTo, std::string strText,
                    std::vector<int> arrBreaks, int nAction, std::vector<uint8_t> arrLineEnds = {});
    void PushEditStep(bool bInsert, CPoint ptFrom, CPoint ptTo, std::string strText, std::vector<int> arrBreaks,
                      int nAction, std::vector<uint8_t> arrLineEnds = {});
    void LimitHistory();
    void DropSteps(int nDropped);
    void UndoStep(const EDITSTEP& step, CPoint& ptCaret);
    void RedoStep(const EDITSTEP& step, CPoint& ptCaret);
    void UpdateDirtyAfterUndo();
    void NoteTypingRun();

    bool m_bReadOnly = false;
    bool m_bDirty = false;
    uint64_t m_nChanges = 0;
    int m_nLineEnd = LINEEND_CRLF;
    int m_nMaxSteps = 1024;
    TextLineTable m_arrLines;
    // A deque, so that dropping the oldest group at the limit moves nothing.
    std::deque<EDITSTEP> m_arrSteps;
    int m_nStepPos = 0;
    // Steps dropped or cleared from the start of the history, ever.
    uint64_t m_nStepsBefore = 0;
    // -1 when no undo position gives back the saved text.
    int m_nSavedStepPos = 0;
    bool m_bGroupOpen = false;
    bool m_bGroupStartPending = false;
    bool m_bGroupHasSteps = false;
    bool m_bKeepOpenGroup = false;
    bool m_bTypingRun = false;
    CPoint m_ptTypingRunEnd;
    std::vector<ITextBufferView*> m_listViews;
    // The bytes of the loaded file; its lines point into them until they grow.
    CLargeBytes m_loadedText;
    FILEIDENTITY m_loadedFile;
    uint64_t m_nLoadedHash = 0;
    TEXTENCODING m_encoding;
};
