/*
 * Kills a save in the middle of its work and checks that the target is whole afterwards, holding
 * either the old content or the new. The save runs in a child process, as SIGKILL must end the
 * writer and not the test. One test lets the child stop at a chosen step and kills it there; the
 * other kills a long save after growing delays. RemoveAbandoned, run in the parent on the same
 * records folder, must leave a living save alone and clear up after a dead one.
 */
#include "base/CPendingSave.h"
#include "base/CSaveFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kOldSize = size_t(1) << 20;
constexpr long kNewMebibytes = 100;

// A save_child running, with its standard output readable.
class CSaveChild {
public:
    // Starts the child with its standard output tied to a pipe. If the pipe or the spawn fails,
    // m_pid is -1 and Started() returns false, so callers check that before they wait.
    CSaveChild(const std::string& strTarget, long nMebibytes, const char* pszStop, bool bUnnamed,
               const std::string& strRecords)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string strSize = std::to_string(nMebibytes);
        const char* argv[] = {SAVE_CHILD,       strTarget.c_str(), strSize.c_str(), pszStop,
                              bUnnamed ? "1" : "0", strRecords.c_str(), nullptr};
        if (posix_spawn(&m_pid, SAVE_CHILD, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end must go, or read() in WaitUntilWriting would never
        // see end of file when the child dies without printing a line.
        close(fds[1]);
        m_fdOut = fds[0];
    }
    // A test that leaves early through an ASSERT still ends and reaps its child here; SIGKILL also
    // ends a stopped process.
    ~CSaveChild()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fdOut >= 0)
            close(m_fdOut);
    }
    CSaveChild(const CSaveChild&) = delete;
    CSaveChild& operator=(const CSaveChild&) = delete;

    bool Started() const { return m_pid > 0; }
    // Waits for the line the child prints once it writes.
    bool WaitUntilWriting()
    {
        char ch = 0;
        while (read(m_fdOut, &ch, 1) == 1) {
            if (ch == '\n')
                return true;
        }
        return false;
    }
    bool WaitUntilStopped()
    {
        int nStatus = 0;
        // WUNTRACED makes waitpid return for a stop as well as for an end. A child that exits
        // instead of stopping gives false.
        return waitpid(m_pid, &nStatus, WUNTRACED) == m_pid && WIFSTOPPED(nStatus);
    }
    // The exit status, or -1 when it was killed.
    int Wait()
    {
        int nStatus = 0;
        waitpid(m_pid, &nStatus, 0);
        // The pid is reaped and may be given to another process, so the destructor must not signal
        // it.
        m_pid = -1;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
    void Kill()
    {
        kill(m_pid, SIGKILL);
        Wait();
    }

private:
    pid_t m_pid = -1;
    int m_fdOut = -1;
};

class SaveKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_state.isValid());
        std::filesystem::create_directory(Folder());
        CPendingSave::SetFolder(Records());
        WriteOld();
    }
    // The folder setting is static and outlives the fixture, whose temporary directories are
    // removed after this.
    void TearDown() override { CPendingSave::SetFolder({}); }

    std::string Folder() const { return m_dir.path().toStdString() + "/work"; }
    std::string Target() const { return Folder() + "/big.xml"; }
    std::string Records() const { return m_state.path().toStdString() + "/saving"; }

    void WriteOld() const
    {
        // The stream is closed at the end of this statement, so the bytes are written before chmod
        // and before a child starts. Opening truncates, which turns a 100 MiB result of an earlier
        // round back into 1 MiB.
        std::ofstream(Target(), std::ios::binary) << std::string(kOldSize, 'o');
        ASSERT_EQ(chmod(Target().c_str(), 0640), 0);
    }

    static std::set<std::string> Names(const std::string& strFolder)
    {
        std::set<std::string> names;
        std::error_code error;
        // With an error code the iterator does not throw on a missing folder; the result is then
        // an empty set.
        for (const auto& entry : std::filesystem::directory_iterator(strFolder, error))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::set<std::string> Beside() const
    {
        std::set<std::string> names = Names(Folder());
        names.erase("big.xml");
        return names;
    }

    // "old" or "new" when the target holds one of them whole, with the
    // old file's permissions.
    std::string Content() const
    {
        std::ifstream in(Target(), std::ios::binary);
        const std::string str((std::istreambuf_iterator<char>(in)), {});
        struct stat st;
        if (stat(Target().c_str(), &st) != 0 || (st.st_mode & 07777) != 0640)
            return "mode lost";
        if (str == std::string(kOldSize, 'o'))
            return "old";
        // A positive whole number of mebibytes of 'n' counts as new, since the tests save 4 or
        // 100. A file cut off at 2.5 MiB leaves a remainder and is reported as damaged.
        if (!str.empty() && str.size() % (size_t(1) << 20) == 0 && str.find_first_not_of('n') == std::string::npos)
            return "new";
        return "damaged, " + std::to_string(str.size()) + " bytes";
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_state;
};

TEST_F(SaveKillTest, ASaveStoppedAtEachStepThenKilledLeavesOneWholeFileOnceTheNextStartHasRun)
{
    struct Case {
        const char* pszStop;
        bool bUnnamed;
        const char* pszAfter;   // what the target holds after the kill
        bool bNamedWhenStopped; // a temporary file stands beside the target
    } const cases[] = {
        {"opened", true, "old", false},  {"synced", true, "old", false},   {"named", true, "old", true},
        {"replaced", true, "new", false}, {"opened", false, "old", true},  {"synced", false, "old", true},
        {"replaced", false, "new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszStop) + (c.bUnnamed ? " unnamed" : " named"));
        WriteOld();
        CSaveChild child(Target(), 4, c.pszStop, c.bUnnamed, Records());
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.WaitUntilStopped());
        EXPECT_EQ(Beside().size(), c.bNamedWhenStopped ? 1u : 0u);
        // Another copy starting meanwhile leaves a running save alone.
        const std::set<std::string> before = Beside();
        CPendingSave::RemoveAbandoned();
        EXPECT_EQ(Beside(), before);

        child.Kill();
        EXPECT_EQ(Content(), c.pszAfter);
        // Now that the writer is dead, the same call must remove what it left. In the "named" case
        // one file stood beside the target through the first call and must be gone after this one.
        CPendingSave::RemoveAbandoned();
        EXPECT_TRUE(Beside().empty()) << *Beside().begin();
        EXPECT_TRUE(Names(Records()).empty());
    }
}

// A save of 100 MB killed at moments spread over its whole length.
TEST_F(SaveKillTest, KillingA100MegabyteSaveAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    for (const bool bUnnamed : {true, false}) {
        SCOPED_TRACE(bUnnamed ? "unnamed" : "named");
        WriteOld();
        const auto tStart = std::chrono::steady_clock::now();
        {
            CSaveChild child(Target(), kNewMebibytes, "none", bUnnamed, Records());
            ASSERT_TRUE(child.WaitUntilWriting());
            ASSERT_EQ(child.Wait(), 0);
        }
        // The time includes starting the child, while the delays below count from its first line,
        // so a late kill may come after the save has ended; "new" is accepted for that.
        const auto tWhole = std::chrono::steady_clock::now() - tStart;
        EXPECT_EQ(Content(), "new");
        std::set<std::string> seen;
        constexpr int kKills = 8;
        for (int i = 0; i < kKills; ++i) {
            WriteOld();
            CSaveChild child(Target(), kNewMebibytes, "none", bUnnamed, Records());
            ASSERT_TRUE(child.WaitUntilWriting());
            // Round i waits i/8 of the whole time: if that is 800 ms, the kills come after 0, 100
            // and so on up to 700 ms.
            std::this_thread::sleep_for(tWhole * i / kKills);
            child.Kill();
            const std::string strContent = Content();
            EXPECT_TRUE(strContent == "old" || strContent == "new") << strContent;
            seen.insert(strContent);
            if (bUnnamed) {
                EXPECT_TRUE(Beside().empty()) << "a file without a name vanishes with its writer";
            }
            CPendingSave::RemoveAbandoned();
            EXPECT_TRUE(Beside().empty());
            EXPECT_TRUE(Names(Records()).empty());
        }
        EXPECT_TRUE(seen.count("old")) << "no kill came before the save ended";
    }
}

} // namespace
