/*
 * Checks how edits are gathered into undo groups and what undo and redo give back. CEditor plays
 * the part of the editing view: it opens a group, inserts at its caret, moves the caret and closes
 * the group, joining typed characters to earlier typing where the buffer allows it. The tests then
 * walk through the history with UndoGroup and RedoGroup and compare lines, carets, action names
 * and the modified state. They also cover the limit of the history and what a view is told about a
 * step.
 */
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines_t = std::vector<std::string>;

// Records steps as the editing view does: one group per command, typed
// characters other than a blank continuing the typing that ended where they go.
struct CEditor {
    explicit CEditor(CTextBuffer& buf, ITextBufferView* pV = nullptr) : buffer(buf), pView(pV) {}

    // Held by reference, so the buffer has to outlive the editor.
    CTextBuffer& buffer;
    ITextBufferView* pView;
    // Moved by Insert alone. Undo and redo report their caret through their own argument, so a
    // test that goes on editing after them sets this one itself where the old position no longer
    // fits.
    CPoint ptCaret;

    // With bJoin the insertion may become part of the group before it; without it a new group
    // starts. A test passes the flag directly when it needs groups of a known size.
    void Insert(const char* pszText, int nAction, bool bJoin)
    {
        buffer.OpenStepGroup(bJoin);
        int nEndLine = 0;
        int nEndChar = 0;
        buffer.InsertString(pView, ptCaret.y, ptCaret.x, pszText, nEndLine, nEndChar, nAction);
        // Set before the group is closed, so the caret already stands behind the new text at that
        // point. CPoint takes the character first, while InsertString takes the line first.
        ptCaret = CPoint(nEndChar, nEndLine);
        buffer.CloseStepGroup(pView);
    }
    void Type(const char* pszText)
    {
        for (const char* p = pszText; *p; ++p) {
            const char sz[2] = {*p, 0};
            // A blank never joins, but what follows it may join the blank. "ab cd" therefore gives
            // two groups, "ab" and " cd".
            Insert(sz, EA_TYPING, *p != ' ' && buffer.ContinuesTyping(ptCaret));
        }
    }
};

std::string UndoText(const CTextBuffer& buffer)
{
    // The preset text shows whether DescribeUndo really writes its result: with nothing to name,
    // the tests expect an empty string, not "old".
    std::string strDesc = "old";
    buffer.DescribeUndo(strDesc);
    return strDesc;
}

std::string RedoText(const CTextBuffer& buffer)
{
    std::string strDesc = "old";
    buffer.DescribeRedo(strDesc);
    return strDesc;
}

// Typing goes on only from typing that ended where it goes, with nothing
// recorded, undone, redone or saved in between.
TEST(Undo, TypingContinuesOnlyTheTypingItFollows)
{
    struct Case {
        const char* what;
        // Runs between typing "ab" and typing "cd". If it ends the run, one undo takes back only
        // "cd"; if not, it takes back all four characters.
        void (*between)(CTextBuffer&, CEditor&);
        Lines_t afterOneUndo;
    };
    const Case cases[] = {
        {"nothing", [](CTextBuffer&, CEditor&) {}, {"start"}},
        {"a paste", [](CTextBuffer&, CEditor& editor) { editor.Insert("XY", EA_PASTE, false); }, {"startabXY"}},
        {"a save", [](CTextBuffer& buffer, CEditor&) { buffer.MarkSaved(); }, {"startab"}},
        {"an undo and a redo",
         [](CTextBuffer& buffer, CEditor&) {
             // A point of its own, so that the editor's caret stays at 7, where the redone "ab"
             // ends again. Only the undo and redo can then be the reason that "cd" does not join.
             CPoint pt;
             buffer.UndoGroup(pt);
             buffer.RedoGroup(pt);
         },
         {"startab"}},
        {"a caret move or a parse", [](CTextBuffer& buffer, CEditor&) { buffer.EndTypingRun(); }, {"startab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextBuffer buffer;
        SetLines(buffer, {"start"});
        CEditor editor(buffer);
        editor.ptCaret = CPoint(5, 0);
        editor.Type("ab");
        c.between(buffer, editor);
        editor.Type("cd");
        EXPECT_EQ(UndoText(buffer), "Typing");
        CPoint ptCaret;
        buffer.UndoGroup(ptCaret);
        EXPECT_EQ(Lines(buffer), c.afterOneUndo);
    }
    CTextBuffer buffer;
    SetLines(buffer, {"start"});
    CEditor editor(buffer);
    editor.Type("ab");
    // The typed "ab" ended at character 2. Typing at character 1 would be inside that run, not
    // behind it, and must start a new group.
    EXPECT_TRUE(buffer.ContinuesTyping(CPoint(2, 0)));
    EXPECT_FALSE(buffer.ContinuesTyping(CPoint(1, 0)));
}

TEST(Undo, BlankStartsANewGroup)
{
    CTextBuffer buffer;
    SetLines(buffer, {""});
    CEditor editor(buffer);
    editor.Type("ab cd");
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    // The blank goes together with the "cd" typed after it, which leaves "ab" without a trailing
    // blank.
    EXPECT_EQ(Lines(buffer), (Lines_t{"ab"}));
    EXPECT_EQ(ptCaret, CPoint(2, 0));
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(Lines(buffer), (Lines_t{""}));
}

// Indents a new line after Enter, as the editing view does.
struct CAutoIndentView : CRecordingView {
    // Has to be set, along with ptCaret, before the first Enter reaches the view, since
    // OnEditAction inserts through it.
    CTextBuffer* pBuffer = nullptr;
    CPoint ptCaret;
    void OnEditAction(int nAction, const char* pszText) override
    {
        CRecordingView::OnEditAction(nAction, pszText);
        if (nAction != EA_TYPING || std::string(pszText) != "\r\n")
            return;
        int nEndLine = 0;
        int nEndChar = 0;
        // Passing no view keeps this insertion out of the view's own record, which is why the test
        // finds only the Enter in arrActions.
        pBuffer->InsertString(nullptr, ptCaret.y, ptCaret.x, "  ", nEndLine, nEndChar, EA_AUTO_INDENT);
    }
};

TEST(Undo, AutoIndentFormsAGroupOfItsOwn)
{
    CTextBuffer buffer;
    SetLines(buffer, {"  ab"});
    CAutoIndentView view;
    view.pBuffer = &buffer;
    view.ptCaret = CPoint(0, 1);
    CEditor editor(buffer, &view);
    editor.ptCaret = CPoint(4, 0);
    // Although this asks to join, and the indent is inserted while the Enter is being handled, the
    // two come out as separate groups: the first undo removes the two blanks and the second the
    // line break.
    editor.Insert("\r\n", EA_TYPING, true);
    EXPECT_EQ(Lines(buffer), (Lines_t{"  ab", "  "}));
    EXPECT_EQ(view.arrActions, (std::vector<std::pair<int, std::string>>{{EA_TYPING, "\r\n"}}));

    EXPECT_EQ(UndoText(buffer), "Auto Indent");
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(Lines(buffer), (Lines_t{"  ab", ""}));
    EXPECT_EQ(UndoText(buffer), "Typing");
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(Lines(buffer), (Lines_t{"  ab"}));
}

TEST(Undo, NewEditForgetsWhatCouldBeRedone)
{
    CTextBuffer buffer;
    SetLines(buffer, {""});
    CEditor editor(buffer);
    editor.Type("ab cd");
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    EXPECT_TRUE(buffer.HasRedo());
    // Undo took back " cd" and returned the caret at character 2, so the paste lands directly
    // behind "ab". Without this the editor would still point at character 5 of a line that has
    // only two.
    editor.ptCaret = ptCaret;
    editor.Insert("Z", EA_PASTE, false);
    EXPECT_FALSE(buffer.HasRedo());
    EXPECT_EQ(RedoText(buffer), "");
    EXPECT_EQ(Lines(buffer), (Lines_t{"abZ"}));
}

TEST(Undo, RemovalAcrossLinesIsRecordedWithCrLfAndPutBack)
{
    CTextBuffer buffer;
    SetLines(buffer, {"abc", "def", "ghi"});
    buffer.ChangeLineFlag(1, LINE_BOOKMARK_2, true, true);
    CRecordingView view;
    ASSERT_TRUE(buffer.RemoveRange(&view, 0, 1, 2, 2, EA_DELETE_SELECTION));
    EXPECT_EQ(view.arrActions, (std::vector<std::pair<int, std::string>>{{EA_DELETE_SELECTION, "bc\r\ndef\r\ngh"}}));
    EXPECT_EQ(Lines(buffer), (Lines_t{"ai"}));
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(Lines(buffer), (Lines_t{"abc", "def", "ghi"}));
    // Undo leaves the caret at the end of the text it put back, redo at the place where the
    // removal began.
    EXPECT_EQ(ptCaret, CPoint(2, 2));
    buffer.RedoGroup(ptCaret);
    EXPECT_EQ(Lines(buffer), (Lines_t{"ai"}));
    EXPECT_EQ(ptCaret, CPoint(1, 0));
}

// A CR inside a line (LF and LF CR files) or a NUL byte comes back as it was.
TEST(Undo, RemovedTextComesBackExactly)
{
    const struct {
        // A std::string and not a char pointer, because one case holds NUL bytes; its length of 7
        // is given explicitly, as the text would otherwise end after the "a".
        std::string strFile;
        int nStyle;
        CPoint ptFrom;
        CPoint ptTo;
    } cases[] = {
        {"a\rb\nc", LINEEND_LF, {0, 0}, {1, 1}},
        {"x\ra\r\nb\rc\ny", LINEEND_LF, {1, 0}, {3, 1}},
        {"a\r\n\rb\n\rc\r", LINEEND_LFCR, {1, 0}, {2, 2}},
        {std::string("a\0b\r\nc\0", 7), LINEEND_CRLF, {0, 0}, {2, 1}},
        {"a\r", LINEEND_LF, {1, 0}, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.strFile));
        CTextBuffer buffer;
        LoadBytes(buffer, c.strFile, c.nStyle);
        // Both states are read from the buffer instead of being spelled out, so this test checks
        // only that undo and redo return to them, not how the file was split into lines.
        const Lines_t arrBefore = Lines(buffer);
        ASSERT_TRUE(buffer.RemoveRange(nullptr, c.ptFrom.y, c.ptFrom.x, c.ptTo.y, c.ptTo.x, EA_CUT));
        const Lines_t arrAfter = Lines(buffer);
        CPoint ptCaret;
        buffer.UndoGroup(ptCaret);
        EXPECT_EQ(Lines(buffer), arrBefore);
        EXPECT_EQ(ptCaret, c.ptTo);
        buffer.RedoGroup(ptCaret);
        EXPECT_EQ(Lines(buffer), arrAfter);
    }
}

TEST(Undo, FullHistoryDropsItsOldestGroup)
{
    const struct {
        int nGroupSize;   // 1024 steps in groups of this size
        int nGroupsLeft;  // groups that can be undone after one more step
        int nCharsLeft;   // characters still on the line after undoing them all
    } cases[] = {{256, 4, 256}, {1024, 1, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nGroupSize);
        CTextBuffer buffer;
        buffer.CreateEmpty(LINEEND_CRLF);
        CEditor editor(buffer);
        // A step that does not join starts a group, here at every multiple of nGroupSize: at 0,
        // 256, 512 and 768 for a size of 256, and only at 0 for 1024.
        for (int i = 0; i < 1024; ++i)
            editor.Insert("x", EA_TYPING, i % c.nGroupSize != 0);
        editor.Insert("y", EA_PASTE, false);
        int nGroups = 0;
        CPoint ptCaret;
        while (buffer.HasUndo()) {
            buffer.UndoGroup(ptCaret);
            ++nGroups;
        }
        // The paste is one step more than the history takes, so the oldest group goes as a whole,
        // not just its first step. Of four groups of 256 three remain, which with the paste makes
        // 4, and the 256 characters of the lost group can no longer be removed. With a single
        // group of 1024 only the paste is left.
        EXPECT_EQ(nGroups, c.nGroupsLeft);
        EXPECT_EQ(buffer.LineLength(0), c.nCharsLeft);
    }
}

// Indenting more lines than the history holds steps is still one Undo; the
// older groups make room for it.
TEST(Undo, AGroupLargerThanTheHistoryIsUndoneWhole)
{
    CTextBuffer buffer;
    SetLines(buffer, Lines_t(3000, "x"));
    CEditor editor(buffer);
    // Two older groups, "a" and " b", which the large group is going to push out.
    editor.Type("a b");
    buffer.OpenStepGroup(false);
    for (int nLine = 0; nLine < 3000; ++nLine) {
        int nEndLine = 0;
        int nEndChar = 0;
        buffer.InsertString(nullptr, nLine, 0, "\t", nEndLine, nEndChar, EA_INDENT);
    }
    buffer.CloseStepGroup(nullptr);
    EXPECT_EQ(UndoText(buffer), "Indent");
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    EXPECT_EQ(buffer.LineLength(2999), 1);
    // The tab is gone but the typed "a b" stays in front of the "x", because the steps that could
    // have removed it were dropped.
    EXPECT_EQ(std::string(buffer.LineChars(0), buffer.LineLength(0)), "a bx");
    EXPECT_FALSE(buffer.HasUndo());
}

// A command that changed nothing (a drag dropped elsewhere, a paste of
// nothing) must not make the view answer the step of an earlier command.
TEST(Undo, AGroupWithoutStepsTellsTheViewNothing)
{
    CTextBuffer buffer;
    SetLines(buffer, {"ab"});
    CRecordingView view;
    CEditor editor(buffer, &view);
    editor.Insert("\r\n", EA_TYPING, false);
    buffer.OpenStepGroup(false);
    // The latest step is still the Enter from the editor's group. Closing this empty group must
    // not report it a second time, or a view that indents after Enter would indent again.
    buffer.CloseStepGroup(&view);
    EXPECT_EQ(view.arrActions, (std::vector<std::pair<int, std::string>>{{EA_TYPING, "\r\n"}}));
}

TEST(Undo, ActionNamesFollowTheStringTable)
{
    CTextBuffer buffer;
    // Indexed by the action's number, so the order here has to match the EA_ constants; a new
    // action needs its name at the same position.
    const char* const arrNames[] = {"Unknown", "Paste",  "Delete Selection", "Cut",    "Typing",     "Backspace",
                                    "Indent",  "Drag And Drop", "Replace",   "Delete", "Auto Indent",
                                    "Format",  "Linearize"};
    for (int nAction = EA_UNSPECIFIED; nAction <= EA_LINEARIZE; ++nAction) {
        std::string strDesc;
        EXPECT_TRUE(buffer.DescribeAction(nAction, strDesc));
        EXPECT_EQ(strDesc, arrNames[nAction]);
    }
    // The numbers just below and just above the valid range. On failure the caller's string is
    // left alone.
    for (int nAction : {-1, 13}) {
        std::string strDesc = "kept";
        EXPECT_FALSE(buffer.DescribeAction(nAction, strDesc));
        EXPECT_EQ(strDesc, "kept");
    }
    buffer.CreateEmpty(LINEEND_CRLF);
    int nEndLine = 0;
    int nEndChar = 0;
    // An edit may carry a number that has no name. DescribeUndo then gives an empty string, unlike
    // DescribeAction, which leaves its argument as it was.
    buffer.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar, 13);
    EXPECT_EQ(UndoText(buffer), "");
}

// How undo and redo mark the text modified. The buffer's own flag is clean
// again at the saved position; the document's (forwarded) flag, cleared by
// each save, is set by every undo and redo and never cleared by them.
TEST(Undo, ModifiedStateFollowsTheSavedPosition)
{
    const struct {
        const char* pszName;
        bool bForward;
        bool bSaveAfterEdit;
        bool bAfterUndo;
        bool bAfterRedo;
    } cases[] = {
        {"own, unsaved", false, false, false, true},
        {"own, saved", false, true, true, false},
        {"forwarded, unsaved", true, false, true, true},
        {"forwarded, saved", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDirtyRecordingBuffer buffer(c.bForward);
        buffer.CreateEmpty(LINEEND_CRLF);
        CEditor editor(buffer);
        editor.Insert("a", EA_TYPING, false);
        if (c.bSaveAfterEdit) {
            // MarkSaved and SetDirty(false) together stand for a save: the first notes the
            // position in the history, the second clears the flag. Undo then leads away from the
            // saved position, so the buffer's own flag is set, and redo leads back to it and
            // clears the flag.
            buffer.MarkSaved();
            buffer.SetDirty(false);
        }
        // When the flag is forwarded, the last recorded call counts. That shows what undo or redo
        // passed on, not merely what the flag happened to be before.
        const auto modified = [&] { return c.bForward ? buffer.arrCalls.back() : buffer.IsDirty(); };
        CPoint ptCaret;
        buffer.UndoGroup(ptCaret);
        EXPECT_EQ(modified(), c.bAfterUndo);
        buffer.RedoGroup(ptCaret);
        EXPECT_EQ(modified(), c.bAfterRedo);
    }
}

// The saved text "ab" lies two steps into the history. After two undos, "c" and "d" replace those
// steps, so two steps in now means "cd". A comparison of positions alone would call that text
// unmodified.
TEST(Undo, ForgottenSavedTextIsNeverReportedClean)
{
    CTextBuffer buffer;
    buffer.CreateEmpty(LINEEND_CRLF);
    CEditor editor(buffer);
    editor.Insert("a", EA_PASTE, false);
    editor.Insert("b", EA_PASTE, false);
    buffer.MarkSaved();
    buffer.SetDirty(false);
    CPoint ptCaret;
    buffer.UndoGroup(ptCaret);
    buffer.UndoGroup(ptCaret);
    // Both pastes have been undone and the line is empty, while the editor's caret still stands
    // behind the "b".
    editor.ptCaret = CPoint(0, 0);
    editor.Insert("c", EA_PASTE, false);
    editor.Insert("d", EA_PASTE, false);
    buffer.UndoGroup(ptCaret);
    buffer.RedoGroup(ptCaret); // back at the position the saved text had, with other text
    EXPECT_EQ(Lines(buffer), (Lines_t{"cd"}));
    EXPECT_TRUE(buffer.IsDirty());
}

} // namespace
