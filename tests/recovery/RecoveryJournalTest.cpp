#include "BufferTestSupport.h"

#include "recovery/CEditRecorder.h"
#include "recovery/CJournalReader.h"
#include "recovery/JournalRecords.h"
#include "textbuffer/ContentHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr uint64_t kNoLimit = ~uint64_t(0);

int nEndLine = 0;
int nEndChar = 0;

void Insert(CTextBuffer& b, int nLine, int nChar, const char* psz)
{
    ASSERT_TRUE(b.InsertString(nullptr, nLine, nChar, psz, nEndLine, nEndChar, EA_TYPING));
}

void Remove(CTextBuffer& b, int nLine1, int nChar1, int nLine2, int nChar2)
{
    ASSERT_TRUE(b.RemoveRange(nullptr, nLine1, nChar1, nLine2, nChar2, EA_DELETE));
}

void Undo(CTextBuffer& b)
{
    CPoint pt;
    b.UndoGroup(pt);
}

void Redo(CTextBuffer& b)
{
    CPoint pt;
    b.RedoGroup(pt);
}

// A journal of everything done to a buffer loaded from strOriginal.
struct CRecorded {
    CRecorded(const std::string& strOriginal, int nLineEnd, uint64_t nLimit = kNoLimit) : recorder(buffer)
    {
        LoadBytes(buffer, strOriginal, nLineEnd);
        recorder.Start(0, nLimit);
        RECOVERYHEADER header;
        header.strPath = "/some/original.xml";
        header.nLineEnd = buffer.LineEndStyle();
        AppendHeaderRecord(strJournal, header);
    }
    const std::string& Journal()
    {
        recorder.TakePending(strJournal);
        return strJournal;
    }

    CTextBuffer buffer;
    CEditRecorder recorder;
    std::string strJournal;
};

struct EditCase {
    const char* pszName;
    std::string strOriginal;
    int nLineEnd;
    std::function<void(CTextBuffer&)> fnEdit;
};

// Replaying over the original must give the buffer's own text, line by line
// (a CR or LF inside a line stays inside it) and byte by byte as saved.
TEST(RecoveryJournal, ReplayOverTheOriginalGivesTheEditedText)
{
    const EditCase cases[] = {
        {"typing", "<a>\r\n</a>", LINEEND_DETECT,
         [](CTextBuffer& b) {
             for (const char* p : {"x", "y", "z"})
                 Insert(b, 0, 3, p);
         }},
        {"enter and paste of lines", "<a>\r\n</a>", LINEEND_DETECT,
         [](CTextBuffer& b) {
             Insert(b, 0, 3, "\r\n");
             Insert(b, 1, 0, "<b/>\r\n<c>\r\n\r\n</c>");
         }},
        {"removal across lines", "one\r\ntwo\r\nthree\r\nfour", LINEEND_DETECT,
         [](CTextBuffer& b) { Remove(b, 0, 2, 2, 3); }},
        {"undo of a removal across lines", "one\r\ntwo\r\nthree", LINEEND_DETECT,
         [](CTextBuffer& b) {
             Remove(b, 0, 1, 2, 1);
             Undo(b);
         }},
        {"undo and redo of a paste", "ab", LINEEND_DETECT,
         [](CTextBuffer& b) {
             Insert(b, 0, 1, "1\r\n2\r\n3");
             Undo(b);
             Redo(b);
             Insert(b, 2, 1, "!");
         }},
        {"CR inside a line of an LF file, removed and undone", "a\rb\nc\nd", LINEEND_DETECT,
         [](CTextBuffer& b) {
             Remove(b, 0, 0, 1, 1);
             Undo(b);
             Remove(b, 0, 1, 0, 2);
         }},
        {"lone LF typed, NUL kept", std::string("n\0ul\r\nz", 7), LINEEND_DETECT,
         [](CTextBuffer& b) {
             Insert(b, 0, 2, "a\nb");
             Remove(b, 0, 0, 0, 1);
         }},
        {"mixed line ends removed, undone and split", "one\ntwo\r\nthree\n\rfour\r\nfive", LINEEND_DETECT,
         [](CTextBuffer& b) {
             Remove(b, 0, 1, 3, 2);
             Undo(b);
             Insert(b, 1, 1, "\r");
             Remove(b, 2, 2, 3, 0);
         }},
        // Edits of a decoded UTF-16 file replay over the file decoded again.
        {"typing into a UTF-16 file", std::string("\xFF\xFE<\0a\0>\0\r\0\n\0<\0/\0a\0>\0", 16), LINEEND_DETECT,
         [](CTextBuffer& b) {
             Insert(b, 0, 3, "\u00fc\u65e5\r\n");
             Remove(b, 0, 0, 0, 1);
         }},
        {"everything removed", "1\r\n2\r\n3", LINEEND_DETECT,
         [](CTextBuffer& b) { Remove(b, 0, 0, 2, 1); }},
        {"unrecorded edits (re-indenting)", "<a>\r\n<b/>\r\n</a>", LINEEND_DETECT,
         [](CTextBuffer& b) {
             b.InsertNoUndo(nullptr, 1, 0, "\t", nEndLine, nEndChar);
             b.RemoveNoUndo(nullptr, 0, 0, 0, 1);
             b.ClearSteps();
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CRecorded recorded(c.strOriginal, c.nLineEnd);
        c.fnEdit(recorded.buffer);
        const CJournalReader reader(recorded.Journal());
        ASSERT_TRUE(reader.HasHeader());
        EXPECT_FALSE(reader.IsDamaged());
        EXPECT_EQ(reader.Header().strPath, "/some/original.xml");

        CTextBuffer replayed;
        LoadBytes(replayed, c.strOriginal, c.nLineEnd);
        EXPECT_EQ(reader.Replay(replayed), reader.EditCount());
        EXPECT_EQ(Lines(replayed), Lines(recorded.buffer));
        std::string strExpected;
        std::string strGot;
        recorded.buffer.SavedText(strExpected);
        replayed.SavedText(strGot);
        EXPECT_EQ(strGot, strExpected);
        EXPECT_TRUE(Written(replayed) == Written(recorded.buffer)) << "not saved as the edited file would be";
    }
}

// Past its limit the journal stops growing and asks for a snapshot, which
// rebuilds the text by itself, whatever the buffer held before.
TEST(RecoveryJournal, ASnapshotStandsForTheWholeTextAndEditsFollowIt)
{
    CRecorded recorded("a\nb", LINEEND_DETECT, 50);
    Insert(recorded.buffer, 0, 1, "some text that is longer than the limit");
    EXPECT_TRUE(recorded.recorder.IsSnapshotDue());
    EXPECT_FALSE(recorded.recorder.HasPending());

    std::string strJournal;
    RECOVERYHEADER header;
    header.nLineEnd = recorded.buffer.LineEndStyle();
    AppendHeaderRecord(strJournal, header);
    // In slices of a line or so, as a big text is written over several turns.
    CSnapshotRecordWriter snapshot(recorded.buffer);
    while (!snapshot.IsDone()) {
        ASSERT_TRUE(snapshot.WriteSome(1, [&strJournal](const char* pch, size_t n) {
            strJournal.append(pch, n);
            return true;
        }));
    }
    recorded.recorder.Start(0, kNoLimit);
    Remove(recorded.buffer, 0, 0, 1, 0);
    recorded.recorder.TakePending(strJournal);

    const CJournalReader reader(strJournal);
    EXPECT_TRUE(reader.HasSnapshot());
    EXPECT_EQ(reader.EditCount(), 1u);
    CTextBuffer replayed;
    SetLines(replayed, {"unrelated", "text"});
    EXPECT_EQ(reader.Replay(replayed), 1u);
    EXPECT_EQ(Lines(replayed), Lines(recorded.buffer));
    EXPECT_EQ(replayed.LineEndStyle(), LINEEND_LF);
}

// Every line's own line end comes back from a snapshot, the first's and the
// last's too, and so do the lines later edits split off them.
TEST(RecoveryJournal, ASnapshotKeepsEachLinesOwnLineEnd)
{
    CRecorded recorded("a\nb\r\nc\n\rd", LINEEND_CRLF);
    Remove(recorded.buffer, 2, 1, 3, 0); // the last line takes c's LF CR
    std::string strJournal;
    RECOVERYHEADER header;
    header.nLineEnd = recorded.buffer.LineEndStyle();
    AppendHeaderRecord(strJournal, header);
    CSnapshotRecordWriter snapshot(recorded.buffer);
    ASSERT_TRUE(snapshot.WriteSome(1 << 20, [&strJournal](const char* pch, size_t n) {
        strJournal.append(pch, n);
        return true;
    }));
    ASSERT_TRUE(snapshot.IsDone());
    recorded.recorder.Start(0, kNoLimit);
    Insert(recorded.buffer, 2, 1, "\r");
    recorded.recorder.TakePending(strJournal);

    const CJournalReader reader(strJournal);
    ASSERT_TRUE(reader.HasSnapshot());
    EXPECT_FALSE(reader.IsDamaged());
    CTextBuffer replayed;
    SetLines(replayed, {"unrelated", "text"});
    EXPECT_EQ(reader.Replay(replayed), 1u);
    std::string strExpected;
    std::string strGot;
    recorded.buffer.SavedText(strExpected);
    replayed.SavedText(strGot);
    EXPECT_EQ(strExpected, "a\nb\r\nc\n\rd");
    EXPECT_EQ(strGot, strExpected);
    for (int i = 0; i < replayed.LineCount(); ++i)
        EXPECT_EQ(replayed.LineEndStyleOf(i), recorded.buffer.LineEndStyleOf(i)) << "line " << i;
}

// Whatever point a power cut leaves the last record at, the journal gives
// the text before that record; a damaged record is never applied, nor is
// anything after it.
TEST(RecoveryJournal, AJournalCutOrDamagedInItsLastRecordGivesTheTextBeforeIt)
{
    CRecorded recorded("first\r\nsecond", LINEEND_DETECT);
    Insert(recorded.buffer, 1, 6, " line");
    Remove(recorded.buffer, 0, 2, 1, 1);
    std::string strBefore;
    recorded.buffer.SavedText(strBefore);
    const size_t nLastStart = recorded.Journal().size();
    Insert(recorded.buffer, 0, 0, "x\r\ny");
    const std::string strJournal = recorded.Journal();

    for (size_t nCut = nLastStart; nCut < strJournal.size(); ++nCut) {
        SCOPED_TRACE(nCut);
        const std::string strCut = strJournal.substr(0, nCut);
        const CJournalReader reader(strCut);
        EXPECT_EQ(reader.EditCount(), 2u);
        EXPECT_EQ(reader.IsDamaged(), nCut > nLastStart);
        CTextBuffer replayed;
        LoadBytes(replayed, "first\r\nsecond", LINEEND_DETECT);
        EXPECT_EQ(reader.Replay(replayed), 2u);
        std::string strGot;
        replayed.SavedText(strGot);
        EXPECT_EQ(strGot, strBefore);
    }

    for (size_t nByte = nLastStart; nByte < strJournal.size(); ++nByte) {
        SCOPED_TRACE(nByte);
        std::string strDamaged = strJournal;
        strDamaged[nByte] = char(strDamaged[nByte] ^ 0x20);
        const CJournalReader reader(strDamaged + strJournal.substr(nLastStart));
        EXPECT_EQ(reader.EditCount(), 2u);
        EXPECT_TRUE(reader.IsDamaged());
    }
}

// A record that is sound but does not fit the text (another original, or
// garbage with a good checksum) ends the replay before it changes anything.
TEST(RecoveryJournal, AnEditOutsideTheTextEndsTheReplay)
{
    CRecorded recorded("a long first line\r\nsecond", LINEEND_DETECT);
    Insert(recorded.buffer, 0, 1, "1");
    Remove(recorded.buffer, 0, 10, 1, 3);
    Insert(recorded.buffer, 0, 0, "2");
    const CJournalReader reader(recorded.Journal());
    CTextBuffer shorter;
    SetLines(shorter, {"short"});
    EXPECT_EQ(reader.Replay(shorter), 1u);
    EXPECT_EQ(Lines(shorter), (std::vector<std::string>{"s1hort"}));
    EXPECT_LT(reader.Records(1).size(), reader.Records(3).size());
}

// A save hashes the bytes piece by piece as it writes them, a load all at
// once: the two must agree, and any changed byte must show.
TEST(RecoveryJournal, TheContentHashIsTheSameWhereverThePiecesEnd)
{
    std::string strBytes;
    for (int i = 0; i < 300; ++i)
        strBytes += char('a' + i % 26) + std::to_string(i);
    const uint64_t nWhole = CContentHash::Of(strBytes.data(), strBytes.size());
    for (size_t nPiece : {size_t(1), size_t(3), size_t(8), size_t(31), size_t(32), size_t(33), size_t(100)}) {
        SCOPED_TRACE(nPiece);
        CContentHash hash;
        for (size_t i = 0; i < strBytes.size(); i += nPiece)
            hash.Add(strBytes.data() + i, std::min(nPiece, strBytes.size() - i));
        EXPECT_EQ(hash.Value(), nWhole);
    }
    for (size_t nAt : {size_t(0), size_t(31), strBytes.size() - 1}) {
        std::string strChanged = strBytes;
        strChanged[nAt] = char(strChanged[nAt] ^ 1);
        EXPECT_NE(CContentHash::Of(strChanged.data(), strChanged.size()), nWhole);
    }
    EXPECT_NE(CContentHash::Of(strBytes.data(), strBytes.size() - 1), nWhole);
}

TEST(RecoveryJournal, BytesWithoutASoundHeaderRecoverNothing)
{
    for (const std::string& strBytes : {std::string(), std::string("garbage of some length"), std::string(40, '\0')}) {
        const CJournalReader reader(strBytes);
        EXPECT_FALSE(reader.HasHeader());
        EXPECT_EQ(reader.EditCount(), 0u);
    }
}

} // namespace
