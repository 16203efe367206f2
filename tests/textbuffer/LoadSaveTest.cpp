/*
 * Loads files into a CTextBuffer and checks that they split into the expected lines and save back
 * as the same bytes, whatever mix of line ends, NULs and invalid UTF-8 they hold. The buffer has
 * one line end style, detected from the first line feed or given by the caller, while a loaded
 * line keeps the end it came with, and a save puts that end back. Further tests cover the state
 * around a load: what is reset, what the views are told, and that a failed or abandoned load
 * leaves the old text in place.
 */
#include "BufferTestSupport.h"
#include "support/FilePermissions.h"
#include "textbuffer/ContentHash.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace {

using Lines_t = std::vector<std::string>;

std::string Saved(const CTextBuffer& buffer)
{
    // Starts with text in it, so a SavedText that appended instead of replacing would fail the
    // comparisons.
    std::string strText = "old";
    buffer.SavedText(strText);
    return strText;
}

// Takes the length because a std::string built from a literal alone would stop at the first NUL.
std::string Bytes(const char* pch, size_t nLen) { return std::string(pch, nLen); }

TEST(LoadSave, DetectsTheStyleSplitsAndWritesBack)
{
    // A CR without an LF beside it ends no line: "a\rb\r" stays one line and gets the CR LF style,
    // as the empty file does. In "a\n\n\rb" the first LF is followed by another LF, which makes
    // the style LF, yet the CR after the second LF still belongs to that line end and not to "b".
    const struct {
        std::string strFile;
        int nStyle;
        Lines_t arrLines;
        std::string strSaved;
    } cases[] = {
        {"", LINEEND_CRLF, {""}, ""},
        {"a\r\nb\r\n", LINEEND_CRLF, {"a", "b", ""}, "a\r\nb\r\n"},
        {"a\nb", LINEEND_LF, {"a", "b"}, "a\nb"},
        {"a\n\rb", LINEEND_LFCR, {"a", "b"}, "a\n\rb"},
        {"a\rb\r", LINEEND_CRLF, {"a\rb\r"}, "a\rb\r"},
        {"abc\n", LINEEND_LF, {"abc", ""}, "abc\n"},
        {"\r\n\r\n", LINEEND_CRLF, {"", "", ""}, "\r\n\r\n"},
        // The first line decides the style; the CR of the other lines belongs to their line ends.
        {"a\nb\r\nc\r\n", LINEEND_LF, {"a", "b", "c", ""}, "a\nb\r\nc\r\n"},
        // A lone LF ends a line of a CR LF file and comes back as it was; CR CR LF keeps one CR.
        {"a\r\nb\nc\r\r\nd", LINEEND_CRLF, {"a", "b", "c\r", "d"}, "a\r\nb\nc\r\r\nd"},
        // A lone LF ends a line of a LF CR file too.
        {"a\n\rb\nc\n\r", LINEEND_LFCR, {"a", "b", "c", ""}, "a\n\rb\nc\n\r"},
        {"a\n\n\rb", LINEEND_LF, {"a", "", "b"}, "a\n\n\rb"},
        // NUL bytes stay characters of their line.
        {Bytes("a\0b\r\n\0", 6), LINEEND_CRLF, {Bytes("a\0b", 3), Bytes("\0", 1)}, Bytes("a\0b\r\n\0", 6)},
        {"\xff\xfe\xc3(\r\n\x80", LINEEND_CRLF, {"\xff\xfe\xc3(", "\x80"}, "\xff\xfe\xc3(\r\n\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.strFile));
        CTextBuffer buffer;
        LoadBytes(buffer, c.strFile, LINEEND_DETECT);
        EXPECT_EQ(buffer.LineEndStyle(), c.nStyle);
        EXPECT_EQ(Lines(buffer), c.arrLines);
        // An empty file still has one line, whose characters must not be a null pointer.
        EXPECT_NE(buffer.LineChars(0), nullptr);
        EXPECT_EQ(Saved(buffer), c.strSaved);
        EXPECT_EQ(Written(buffer), c.strSaved);
    }
}

// Minified files often have a first line longer than the first chunk.
TEST(LoadSave, TheFirstLineFeedDecidesTheStyleWhereverItLies)
{
    const std::string strLong(40000, 'x');
    // The first chunk is 32768 bytes. After 32768 x's the LF is the first byte beyond it, so
    // detection has to read on; after 32767 it is the chunk's last byte and the CR falls outside.
    const struct {
        std::string strFile;
        int nStyle;
    } cases[] = {
        {strLong + "\na\nb\n", LINEEND_LF},
        {strLong + "\r\na\r\n", LINEEND_CRLF},
        {strLong + "\n\ra\n\r", LINEEND_LFCR},
        {std::string(32768, 'x') + "\na", LINEEND_LF},
        {strLong, LINEEND_CRLF}, // no LF at all
        // An LF inside the first chunk is judged there: a CR past its end is not seen.
        {std::string(32767, 'x') + "\n\r", LINEEND_LF},
    };
    for (const auto& c : cases) {
        // Only the tail goes into the trace, to keep the long run of x's out of it; the shortest
        // file here is 32770 bytes.
        SCOPED_TRACE(c.strFile.substr(c.strFile.size() - 8));
        CTextBuffer buffer;
        LoadBytes(buffer, c.strFile, LINEEND_DETECT);
        EXPECT_EQ(buffer.LineEndStyle(), c.nStyle);
        EXPECT_TRUE(Saved(buffer) == c.strFile) << "not saved back byte for byte";
    }

    // A terminator split across the chunk boundary ends one line, not two.
    CTextBuffer buffer;
    // The CR is byte 32768 and ends the first chunk; its LF opens the next.
    LoadBytes(buffer, std::string(32767, 'y') + "\r\nz", LINEEND_DETECT);
    EXPECT_EQ(Lines(buffer), (Lines_t{std::string(32767, 'y'), "z"}));
}

// The load hashes and splits its text a piece at a time: around each
// power of two up to 4 MiB, one-character lines put a terminator across the
// edge at one of the three shifts.
TEST(LoadSave, TerminatorsAcrossThePiecesOfTheLoadEndOneLineEach)
{
    const struct {
        int nStyle;
        std::string strEnd;
    } styles[] = {{LINEEND_CRLF, "\r\n"}, {LINEEND_LF, "\n"}, {LINEEND_LFCR, "\n\r"}};
    for (const auto& style : styles) {
        // A two-byte end and a digit make a period of 3 bytes, so three shifts try each position
        // against the edge. For CR LF at edge 1024 with shift 0, the short lines begin at offset
        // 1008: the sixth CR lies at 1023 and its LF at 1024, on either side of the edge. Shift 1
        // puts a digit last before the edge, shift 2 an LF.
        for (size_t nShift = 0; nShift < 3; ++nShift) {
            SCOPED_TRACE(testing::Message() << style.nStyle << " shifted " << nShift);
            std::string strFile = "<r>";
            Lines_t arrExpected{strFile};
            // The end goes before the new line, so the file never finishes with a terminator and
            // needs no empty last line in arrExpected.
            const auto addLine = [&](const std::string& strLine) {
                strFile += style.strEnd + strLine;
                arrExpected.push_back(strLine);
            };
            for (size_t nEdge = 1024; nEdge <= (size_t(4) << 20); nEdge *= 2) {
                // Pads so that the file is exactly nEdge - 16 + nShift bytes long. The short lines
                // stop at most 18 bytes past the previous edge, so the unsigned subtraction cannot
                // wrap.
                addLine(std::string(nEdge - 16 + nShift - strFile.size() - style.strEnd.size(), 'x'));
                while (strFile.size() < nEdge + 16)
                    addLine(std::to_string(arrExpected.size() % 10));
            }
            CTextBuffer buffer;
            LoadBytes(buffer, strFile, style.nStyle);
            EXPECT_TRUE(Lines(buffer) == arrExpected);
            // The hash covers the bytes of the file, line ends included, and must equal the one
            // taken in a single call.
            EXPECT_EQ(buffer.LoadedHash(), CContentHash::Of(strFile.data(), strFile.size()));
        }
    }
}

TEST(LoadSave, HugeOneLineFileEndingInLineFeedSavesBackAsItCame)
{
    std::string strFile(50 << 20, 'x');
    strFile.back() = '\n';
    CTextBuffer buffer;
    LoadBytes(buffer, strFile, LINEEND_DETECT);
    EXPECT_EQ(buffer.LineEndStyle(), LINEEND_LF);
    EXPECT_TRUE(Written(buffer) == strFile) << "not saved back byte for byte";
}

TEST(LoadSave, GivenStyleIsUsedWithoutLookingAtTheFile)
{
    CTextBuffer buffer;
    LoadBytes(buffer, "a\r\nb\n", LINEEND_LF);
    EXPECT_EQ(buffer.LineEndStyle(), LINEEND_LF);
    EXPECT_EQ(Lines(buffer), (Lines_t{"a", "b", ""}));
    EXPECT_EQ(buffer.LineEndStyleOf(0), LINEEND_CRLF);
    EXPECT_EQ(Saved(buffer), "a\r\nb\n");
    EXPECT_STREQ(buffer.LineEndText(), "\n");
}

TEST(LoadSave, GeneratedFilesComeBackByteForByte)
{
    const char arrAlphabet[] = {'a', 'b', ' ', '<', '\r', '\n', '\0', '\xc3', '\xa9', '\xff', '\x80'};
    // Sizes just below, at and above the 32768-byte first chunk, so random line ends also fall
    // around its edge.
    const size_t arrSizes[] = {1, 2, 100, 32767, 32768, 32769, 100000};
    for (unsigned nSeed = 1; nSeed <= 3; ++nSeed) {
        std::mt19937 rng(nSeed);
        for (size_t nSize : arrSizes) {
            std::string strFile(nSize, 'x');
            for (char& ch : strFile)
                ch = arrAlphabet[rng() % sizeof(arrAlphabet)];
            for (int nStyle : {LINEEND_DETECT, LINEEND_CRLF, LINEEND_LFCR, LINEEND_LF}) {
                SCOPED_TRACE(testing::Message() << "seed " << nSeed << ", size " << nSize << ", style " << nStyle);
                CTextBuffer buffer;
                LoadBytes(buffer, strFile, nStyle);
                EXPECT_TRUE(Saved(buffer) == strFile) << "not saved back byte for byte";
            }
        }
    }
}

TEST(LoadSave, RegularFilesWithEachLineEndComeBackByteForByte)
{
    std::mt19937 rng(7);
    for (const char* pszEnd : {"\r\n", "\n\r", "\n"}) {
        std::string strFile;
        while (strFile.size() < 200000) {
            strFile += std::string(rng() % 90, 'a' + static_cast<char>(rng() % 26));
            // About one line end in fifty is left out, which runs two pieces together into a
            // longer line.
            strFile += rng() % 50 ? pszEnd : "";
        }
        // The first variant may or may not finish with a line end; the second surely does.
        for (const std::string& strVariant : {strFile, strFile + pszEnd}) {
            CTextBuffer buffer;
            LoadBytes(buffer, strVariant, LINEEND_DETECT);
            EXPECT_STREQ(buffer.LineEndText(), pszEnd);
            EXPECT_EQ(Saved(buffer), strVariant);
            EXPECT_EQ(Written(buffer), strVariant);
        }
    }
}

TEST(LoadSave, SavingEmptyLines)
{
    CTextBuffer buffer;
    buffer.CreateEmpty(LINEEND_LFCR);
    EXPECT_EQ(Saved(buffer), "");
    int nEndLine = 0;
    int nEndChar = 0;
    // The inserted CR is a line break, not a character: two empty lines result, and the one end
    // between them is saved in the buffer's LF CR style.
    buffer.InsertNoUndo(nullptr, 0, 0, "\r", nEndLine, nEndChar);
    EXPECT_EQ(Saved(buffer), "\n\r");
    buffer.DiscardAll();
    EXPECT_EQ(buffer.LineCount(), 0);
    EXPECT_EQ(Saved(buffer), "");
}

TEST(LoadSave, WritingStopsAtTheFirstRefusedPiece)
{
    CTextBuffer buffer;
    SetLines(buffer, {std::string(100000, 'a'), "b", std::string(70000, 'c')});
    int nCalls = 0;
    // Accepts the first piece and refuses the second; a count of exactly 2 shows that nothing more
    // is offered after a refusal.
    EXPECT_FALSE(buffer.WriteSavedText([&](const char*, size_t) { return ++nCalls < 2; }));
    EXPECT_EQ(nCalls, 2);
    EXPECT_EQ(Written(buffer), std::string(100000, 'a') + "\r\nb\r\n" + std::string(70000, 'c'));
}

TEST(LoadSave, LoadResetsStateAndTellsTheViews)
{
    CTextBuffer buffer;
    SetLines(buffer, {"old"});
    int nEndLine = 0;
    int nEndChar = 0;
    buffer.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar, EA_TYPING);
    // Set after the insertion, because a read-only buffer refuses edits.
    buffer.SetReadOnlyFlag(true);
    CRecordingView view;
    // Attached only now, so that the reload is the one change it records.
    buffer.AttachView(&view);
    LoadBytes(buffer, "new\r\n", LINEEND_DETECT);
    EXPECT_EQ(Lines(buffer), (Lines_t{"new", ""}));
    EXPECT_FALSE(buffer.IsDirty());
    EXPECT_FALSE(buffer.IsReadOnly());
    EXPECT_FALSE(buffer.HasUndo());
    EXPECT_FALSE(buffer.HasRedo());
    ASSERT_EQ(view.arrChanges.size(), 1u);
    EXPECT_EQ(view.arrChanges[0].dwHints, VU_RELOAD);
    EXPECT_EQ(view.arrChanges[0].nLine, -1);
    EXPECT_FALSE(view.arrChanges[0].bInsertHint || view.arrChanges[0].bRemoveHint);

    buffer.CreateEmpty(LINEEND_LF);
    EXPECT_EQ(Lines(buffer), (Lines_t{""}));
    EXPECT_EQ(buffer.LineEndStyle(), LINEEND_LF);
    EXPECT_EQ(view.arrChanges.back().dwHints, VU_RELOAD);
}

TEST(LoadSave, UnreadablePathFailsAndKeepsTheText)
{
    CTempDir dir;
    const std::string strFifo = dir.Path("fifo");
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    const std::string strLocked = dir.Write("locked", "secret");
    chmod(strLocked.c_str(), 0);
    const CFilePermissionsApply permissions;
    const struct {
        std::string strPath;
        int nErrno;
    } cases[] = {
        {dir.Path("missing"), ENOENT},
        {dir.Path("missing/below"), ENOENT},
        {dir.Path(""), EISDIR},
        {strFifo, EINVAL},  // a pipe would block or never end
        {strLocked, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strPath);
        CTextBuffer buffer;
        SetLines(buffer, {"keep", "me"});
        CRecordingView view;
        buffer.AttachView(&view);
        // Cleared so that the value checked below comes from this load.
        errno = 0;
        EXPECT_FALSE(buffer.LoadText(c.strPath.c_str(), LINEEND_DETECT));
        EXPECT_EQ(errno, c.nErrno);
        EXPECT_EQ(Lines(buffer), (Lines_t{"keep", "me"}));
        EXPECT_TRUE(view.arrChanges.empty());
    }
}

// A file loaded in pieces (read, then hashed and split), each announced
// with how far the load got; abandoning it at any step keeps the buffer as
// it was, and the text of one buffer passes whole to another, which tells
// its views.
TEST(LoadSave, LoadInStepsThatCanAbandonItThenTakenByAnotherBuffer)
{
    CTempDir dir;
    const std::string strBytes(20 << 20, 'x');
    const std::string strPath = dir.Write("big", strBytes + "\n<end/>");
    // The 7 bytes are the line feed and "<end/>".
    const size_t nSize = strBytes.size() + 7;
    const size_t nTotal = 3 * nSize; // each byte read, hashed, split

    CTextBuffer loaded;
    std::vector<size_t> arrDone;
    ASSERT_TRUE(loaded.LoadText(strPath.c_str(), LINEEND_DETECT, [&](size_t nDone, size_t nStepTotal) {
        EXPECT_EQ(nStepTotal, nTotal);
        arrDone.push_back(nDone);
        return true;
    }));
    ASSERT_GE(arrDone.size(), 3u);
    EXPECT_EQ(arrDone.front(), 0u);
    EXPECT_EQ(arrDone.back(), nTotal);
    EXPECT_TRUE(std::is_sorted(arrDone.begin(), arrDone.end()));
    // Pieces of a few megabytes at most, in every pass.
    for (size_t i = 1; i < arrDone.size(); ++i)
        EXPECT_LE(arrDone[i] - arrDone[i - 1], size_t(8) << 20) << i;

    // Steps within the read, the hash and the split, and the last one.
    const auto firstPast = [&](size_t nDone) {
        // Gives the number of the call, counted from 1, that first reported more than nDone. With
        // reports 0, 4, 8 and nDone 4, upper_bound finds index 2, so the result is 3.
        return std::upper_bound(arrDone.begin(), arrDone.end(), nDone) - arrDone.begin() + 1;
    };
    // Call 1 reports 0 bytes done and the last reports the full total; even there a refusal must
    // still abandon the load.
    for (size_t nStopAt : {size_t(1), size_t(2), size_t(firstPast(nSize)), size_t(firstPast(2 * nSize)),
                           arrDone.size()}) {
        SCOPED_TRACE(nStopAt);
        CTextBuffer abandoned;
        SetLines(abandoned, {"keep"});
        size_t nSteps = 0;
        errno = 0;
        EXPECT_FALSE(abandoned.LoadText(strPath.c_str(), LINEEND_DETECT,
                                        [&](size_t, size_t) { return ++nSteps != nStopAt; }));
        EXPECT_EQ(errno, ECANCELED);
        EXPECT_EQ(nSteps, nStopAt);
        EXPECT_EQ(Lines(abandoned), (Lines_t{"keep"}));
    }

    CTextBuffer buffer;
    SetLines(buffer, {"old"});
    CRecordingView view;
    buffer.AttachView(&view);
    // The lines, the style and the file's identity move over together, and the source is left with
    // no lines at all.
    buffer.TakeText(loaded);
    EXPECT_EQ(Lines(buffer), (Lines_t{strBytes, "<end/>"}));
    EXPECT_EQ(buffer.LineEndStyle(), LINEEND_LF);
    EXPECT_EQ(buffer.LoadedFile().nSize, nSize);
    EXPECT_EQ(loaded.LineCount(), 0);
    ASSERT_EQ(view.arrChanges.size(), 1u);
    EXPECT_EQ(view.arrChanges[0].dwHints, VU_RELOAD);
}

TEST(LoadSave, FileThisUserMayNotWriteLoadsReadOnly)
{
    CTempDir dir;
    const std::string strPath = dir.Write("ro.xml", "<a/>");
    // Still readable, so the load succeeds; only writing is denied.
    chmod(strPath.c_str(), 0444);
    const CFilePermissionsApply permissions;
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadText(strPath.c_str(), LINEEND_DETECT));
    EXPECT_TRUE(buffer.IsReadOnly());
    int nEndLine = 0;
    int nEndChar = 0;
    EXPECT_FALSE(buffer.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar, EA_TYPING));
    EXPECT_EQ(Lines(buffer), (Lines_t{"<a/>"}));
}

} // namespace
