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
    m_timer.Advance(499, m_schedule);
    EXPECT_FALSE(m_schedule.HasFile());
    m_timer.Advance(1, m_schedule);
    EXPECT_EQ(Recorded(), Written(m_buffer));
    EXPECT_FALSE(m_timer.IsActive());
}

TEST_F(RecoverySchedule, SteadyTypingIsWrittenAfterFiveBusyLooks)
{
    for (int i = 0; i < 24; ++i) {
        Type("x");
        m_timer.Advance(100, m_schedule);
    }
    EXPECT_FALSE(m_schedule.HasFile());
    Type("y");
    m_timer.Advance(100, m_schedule);
    EXPECT_EQ(Recorded(), Written(m_buffer));
}

TEST_F(RecoverySchedule, NothingIsWrittenWhileBusy)
{
    bool bBusy = true;
    m_schedule.SetBusyCheck([&bBusy] { return bBusy; });
    Type("x");
    m_timer.Advance(5000, m_schedule);
    EXPECT_FALSE(m_schedule.HasFile());
    bBusy = false;
    m_timer.Advance(1000, m_schedule);
    EXPECT_EQ(Recorded(), Written(m_buffer));
}

// More than the text's size (or 1 MiB) of journal gives way to a snapshot,
// written 4 MiB per turn of the event loop; an edit between two slices
// starts it again at the next pause, and the third time it is written at
// one go.
TEST_F(RecoverySchedule, ASnapshotIsWrittenInSlicesThatAnEditStartsAgain)
{
    Type(std::string(size_t(9) << 20, 'z'));
    for (int nTry = 0; nTry < 3; ++nTry) {
        SCOPED_TRACE(nTry);
        m_timer.Advance(500, m_schedule);
        EXPECT_TRUE(RewriteUnderWay());
        EXPECT_TRUE(m_timer.WakeIfDue(m_schedule)) << "the first slice at the next turn";
        EXPECT_TRUE(RewriteUnderWay());
        Type("e");
        EXPECT_TRUE(m_timer.WakeIfDue(m_schedule));
        EXPECT_FALSE(RewriteUnderWay()) << "dropped";
    }
    m_timer.Advance(500, m_schedule);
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
    m_timer.Advance(500, m_schedule);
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
