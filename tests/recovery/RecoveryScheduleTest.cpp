#include "BufferTestSupport.h"

#include "recovery/CJournalReader.h"
#include "recovery/CRecoveryFile.h"
#include "recovery/CRecoverySchedule.h"
#include "recovery/IRecoveryTimer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Time that moves only when a test says so.
class CTestTimer : public IRecoveryTimer {
public:
    void Start(int nMilliseconds) override { m_nDue = m_nNow + nMilliseconds; }
    void Stop() override { m_nDue = -1; }
    bool IsActive() const override { return m_nDue >= 0; }
    int64_t Now() const override { return m_nNow; }

    // Moves the clock on by nMilliseconds, waking the schedule whenever a
    // wake-up falls due on the way, but stops where one asks for the next
    // turn of the event loop: those are the test's to give (WakeIfDue).
    void Advance(int64_t nMilliseconds, CRecoverySchedule& schedule)
    {
        const int64_t nEnd = m_nNow + nMilliseconds;
        while (m_nDue >= 0 && m_nDue <= nEnd) {
            m_nNow = m_nDue;
            m_nDue = -1;
            schedule.OnTimer();
            if (m_nDue == m_nNow)
                return;
        }
        m_nNow = nEnd;
    }
    // A turn of the event loop: the wake-up due now, if there is one.
    bool WakeIfDue(CRecoverySchedule& schedule)
    {
        if (m_nDue < 0 || m_nDue > m_nNow)
            return false;
        m_nDue = -1;
        schedule.OnTimer();
        return true;
    }

private:
    int64_t m_nNow = 1000000;
    int64_t m_nDue = -1;
};

std::string ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A text loaded from a real file, whose edits a schedule keeps.
class RecoverySchedule : public testing::Test {
protected:
    static constexpr const char* kOriginal = "<a>\r\n</a>";

    RecoverySchedule()
    {
        m_strPath = m_dir.Write("doc.xml", kOriginal);
        EXPECT_TRUE(m_buffer.LoadText(m_strPath.c_str(), LINEEND_DETECT));
        m_schedule.SetOnFailure([this](int nError) { m_arrFailures.push_back(nError); });
        m_schedule.Restart(m_strPath, m_buffer.LoadedFile(), m_buffer.LoadedHash());
    }

    void Type(const std::string& strText)
    {
        int nEndLine = 0;
        int nEndChar = 0;
        ASSERT_TRUE(m_buffer.InsertString(nullptr, 0, 3, strText.c_str(), nEndLine, nEndChar, EA_TYPING));
    }

    // The text the recovery file gives back over the original, or "" when
    // there is no file.
    std::string Recorded() const
    {
        if (!m_schedule.HasFile())
            return {};
        const std::string strBytes = ReadBytes(m_schedule.FilePath());
        const CJournalReader reader(strBytes);
        CTextBuffer replayed;
        EXPECT_TRUE(replayed.LoadText(m_strPath.c_str(), LINEEND_DETECT));
        reader.Replay(replayed);
        return Written(replayed);
    }

    static bool RewriteUnderWay()
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(CRecoveryFile::Directory(), ec)) {
            if (entry.path().string().find(".qrecover-new") != std::string::npos)
                return true;
        }
        return false;
    }

    CTempDir m_dir;
    std::string m_strPath;
    CTextBuffer m_buffer;
    CTestTimer m_timer;
    CRecoverySchedule m_schedule{m_buffer, m_timer};
    std::vector<int> m_arrFailures;
};

} // namespace

TEST_F(RecoverySchedule, EditsAreWrittenAtTheFirstLookThatFindsAPause)
{
    EXPECT_FALSE(m_timer.IsActive()) << "nothing to write, nothing planned";
    Type("x");
    m_timer.Advance(249, m_schedule);
    EXPECT_FALSE(m_schedule.HasFile());
    m_timer.Advance(1, m_schedule);
    EXPECT_EQ(Recorded(), Written(m_buffer));
    EXPECT_FALSE(m_timer.IsActive());
}

// Whatever the rhythm of the typing, each edit is in the file within a
// second of being made: looked at every 10 ms of the test's clock.
TEST_F(RecoverySchedule, EveryEditIsInTheFileWithinASecond)
{
    const struct {
        const char* pszName;
        std::vector<int> arrGaps; // milliseconds between keys, repeated
    } rhythms[] = {
        {"steady typing", {100}},
        {"fast typing", {30}},
        {"bursts with short pauses", {80, 80, 80, 300}},
        {"a key now and then", {700}},
        {"pauses just over a look", {260}},
    };
    for (const auto& rhythm : rhythms) {
        SCOPED_TRACE(rhythm.pszName);
        ASSERT_TRUE(m_buffer.LoadText(m_strPath.c_str(), LINEEND_DETECT));
        m_schedule.Restart(m_strPath, m_buffer.LoadedFile(), m_buffer.LoadedHash());
        // The text after each edit, and when it was made.
        std::vector<std::pair<int64_t, std::string>> arrStates{{m_timer.Now(), Written(m_buffer)}};
        int64_t nNextKey = m_timer.Now();
        const int64_t nEnd = m_timer.Now() + 4000;
        for (size_t nKey = 0; m_timer.Now() < nEnd; m_timer.Advance(10, m_schedule)) {
            if (m_timer.Now() >= nNextKey) {
                Type("x");
                arrStates.emplace_back(m_timer.Now(), Written(m_buffer));
                nNextKey += rhythm.arrGaps[nKey++ % rhythm.arrGaps.size()];
            }
            const std::string strRecorded = Recorded();
            size_t nRecorded = 0;
            while (nRecorded < arrStates.size() && arrStates[nRecorded].second != strRecorded)
                ++nRecorded;
            size_t nDue = 0;
            while (nDue + 1 < arrStates.size() && arrStates[nDue + 1].first <= m_timer.Now() - 1000)
                ++nDue;
            if (nDue > 0) {
                ASSERT_TRUE(nRecorded < arrStates.size() && nRecorded >= nDue)
                    << "at " << m_timer.Now() - arrStates[0].first << " ms the file lacks the edit made at "
                    << arrStates[nDue].first - arrStates[0].first << " ms";
            }
        }
    }
}

// A save or a parse holds the input and gives the event loop turns: the
// edits typed before it are written meanwhile, and at once when asked.
TEST_F(RecoverySchedule, EditsAreWrittenWhileInputIsHeldAndAtOnceBeforeASave)
{
    Type("x");
    m_schedule.WritePending();
    EXPECT_EQ(Recorded(), Written(m_buffer));
    EXPECT_FALSE(m_timer.IsActive());
    Type("y");
    EXPECT_NE(Recorded(), Written(m_buffer));
    m_timer.Advance(750, m_schedule);
    EXPECT_EQ(Recorded(), Written(m_buffer));
}

// More than the text's size (or 1 MiB) of journal gives way to a snapshot,
// written 4 MiB per turn of the event loop; an edit between two slices
// starts it again at the next pause, and once the oldest edit it must hold
// is due it is written at one go.
TEST_F(RecoverySchedule, ASnapshotIsWrittenInSlicesThatAnEditStartsAgain)
{
    Type(std::string(size_t(9) << 20, 'z'));
    for (int nTry = 0; nTry < 2; ++nTry) {
        SCOPED_TRACE(nTry);
        m_timer.Advance(250, m_schedule);
        EXPECT_TRUE(RewriteUnderWay());
        EXPECT_TRUE(m_timer.WakeIfDue(m_schedule)) << "the first slice at the next turn";
        EXPECT_TRUE(RewriteUnderWay());
        Type("e");
        EXPECT_TRUE(m_timer.WakeIfDue(m_schedule));
        EXPECT_FALSE(RewriteUnderWay()) << "dropped";
    }
    m_timer.Advance(250, m_schedule);
    EXPECT_FALSE(m_timer.WakeIfDue(m_schedule)) << "written at one go, synced by the worker";
    m_schedule.Flush();
    EXPECT_FALSE(RewriteUnderWay());
    EXPECT_TRUE(Recorded() == Written(m_buffer));
    EXPECT_TRUE(m_arrFailures.empty());
}

// The owner is told of every failure (and tells the user once); the write
// is tried again ten seconds later, with a snapshot holding what was lost.
TEST_F(RecoverySchedule, AFailedWriteIsToldAndTriedAgainLater)
{
    const std::string strState = std::getenv("XDG_STATE_HOME");
    const std::string strBlocked = m_dir.Write("not-a-folder", "");
    setenv("XDG_STATE_HOME", strBlocked.c_str(), 1);
    Type("x");
    m_timer.Advance(250, m_schedule);
    EXPECT_EQ(m_arrFailures, std::vector<int>{ENOTDIR});
    m_timer.Advance(9999, m_schedule);
    EXPECT_EQ(m_arrFailures.size(), 1u);
    m_timer.Advance(1, m_schedule);
    EXPECT_EQ(m_arrFailures.size(), 2u);

    setenv("XDG_STATE_HOME", strState.c_str(), 1);
    Type("y");
    m_timer.Advance(10000, m_schedule);
    m_schedule.Flush();
    EXPECT_EQ(m_arrFailures.size(), 2u);
    EXPECT_EQ(Recorded(), Written(m_buffer));
}
