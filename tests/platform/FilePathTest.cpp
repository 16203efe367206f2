/*
 * Checks how paths are cleaned, shown and converted when their names are not valid UTF-8, and how
 * saving replaces a file on disk. The tests work on real files in a temporary folder, made afresh
 * for each test, and compare raw bytes, modes and the number of folder entries.
 */
#include "base/CSaveFile.h"
#include "platform/CFilePath.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string Bytes(const std::string& strPath)
{
    // A file that cannot be opened gives a marker text, so it is not mistaken for an empty one.
    std::ifstream in(strPath, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
}

bool Save(const std::string& strPath, const std::string& strText)
{
    CSaveFile file(strPath);
    if (!file.Open())
        return false;
    // A short write counts as a failure too. Returning before the commit drops the new file and
    // leaves the old one in place.
    if (write(file.Handle(), strText.data(), strText.size()) != static_cast<ssize_t>(strText.size()))
        return false;
    return file.Commit();
}

class FilePathTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string Dir() const { return m_dir.path().toStdString(); }
    size_t EntryCount() const
    {
        // Counts every name in the folder, so a temporary file left by a save shows up as one too
        // many.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir()), {}));
    }

    QTemporaryDir m_dir;
};

TEST_F(FilePathTest, AbsolutePathsAreCleanedByTheirText)
{
    // Works on the text alone, as none of these folders need exist: in the first case b and the ..
    // after it cancel out, and the single dot vanishes. A .. at the root stays at the root.
    const struct {
        const char* pszPath;
        const char* pszExpected;
    } cases[] = {
        {"/a/b/../c/./d.xml", "/a/c/d.xml"}, {"//a///b/", "/a/b"}, {"/..", "/"},
        {"/x/\xFF/../\xE9.xml", "/x/\xE9.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFilePath::Absolute(c.pszPath), c.pszExpected) << c.pszPath;
    char szCwd[4096];
    ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
    EXPECT_EQ(CFilePath::Absolute("sub/../f.xml"), CFilePath::Absolute(std::string(szCwd) + "/f.xml"));
    EXPECT_EQ(CFilePath::FileName("/a/caf\xE9.xml"), "caf\xE9.xml");
}

TEST_F(FilePathTest, NamesThatAreNotUtf8ShowReadablyAndComeBackAsTheirBytes)
{
    // A stray byte E9 or 80 is shown as é or €, while the valid pair C3 A9 is kept as the one
    // character é.
    EXPECT_EQ(CFilePath::Display("caf\xE9 \x80 \xC3\xA9.xml"), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xC3\xA9.xml"));

    // A folder and a file whose names Qt can only show with replacement characters.
    const std::string strFolder = Dir() + "/d\xFF";
    ASSERT_EQ(mkdir(strFolder.c_str(), 0700), 0);
    const std::string strFile = strFolder + "/caf\xE9.xml";
    std::ofstream(strFile) << "x";
    EXPECT_EQ(CFilePath::FromQt(CFilePath::ToQt(strFile)), strFile);
    EXPECT_EQ(CFilePath::FromQt(CFilePath::Display(strFile)), strFile) << "typed as the title shows it";
    // The new file does not exist yet, so only its folder can be matched to bytes on disk; the
    // rest becomes UTF-8.
    EXPECT_EQ(CFilePath::FromQt(CFilePath::ToQt(strFolder) + "/new \xC3\xA9.xml"), strFolder + "/new \xC3\xA9.xml");
    EXPECT_EQ(CFilePath::FromQt(QString::fromUtf8("relative.xml")), "relative.xml");
    // Encodes the raw bytes, so E9 travels as %E9; slashes are exempt and still separate the
    // folders.
    const QUrl url(QStringLiteral("file://") + QString::fromLatin1(QByteArray::fromStdString(strFile).toPercentEncoding("/")));
    EXPECT_EQ(CFilePath::FromUrl(url), strFile);
}

TEST_F(FilePathTest, SavingReplacesTheFileKeepingItsModeAndFollowingLinks)
{
    const std::string strFile = Dir() + "/\xE9t\xE9.xml";
    std::ofstream(strFile) << "old";
    ASSERT_EQ(chmod(strFile.c_str(), 0640), 0);
    const std::string strLink = Dir() + "/link.xml";
    ASSERT_EQ(symlink("\xE9t\xE9.xml", strLink.c_str()), 0);
    const std::string strHard = Dir() + "/hard.xml";
    // A second name for the same inode. Writing over the file in place would change this one as
    // well, so it tells replacing from overwriting.
    ASSERT_EQ(link(strFile.c_str(), strHard.c_str()), 0);

    ASSERT_TRUE(Save(strLink, "new"));
    EXPECT_EQ(Bytes(strFile), "new");
    struct stat st;
    ASSERT_EQ(lstat(strLink.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    ASSERT_EQ(stat(strFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Bytes(strHard), "old") << "another name of the old file keeps the old text";
    // The file, the symbolic link and the hard link; a fourth entry would be a leftover.
    EXPECT_EQ(EntryCount(), 3u);

    // A new file gets what the umask allows; a failure leaves nothing behind.
    const mode_t nMask = umask(022);
    ASSERT_TRUE(Save(Dir() + "/fresh.xml", "f"));
    umask(nMask);
    ASSERT_EQ(stat((Dir() + "/fresh.xml").c_str(), &st), 0);
    // Read and write for all, 0666, less the mask 022 gives 0644.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // Cleared first so that the code checked below must come from this save.
    errno = 0;
    EXPECT_FALSE(Save(Dir() + "/missing/x.xml", "x"));
    EXPECT_EQ(errno, ENOENT);
    {
        // Opened but never committed, so leaving the scope has to delete the new file.
        CSaveFile dropped(strFile);
        ASSERT_TRUE(dropped.Open());
    }
    EXPECT_EQ(EntryCount(), 4u) << "an uncommitted new file is removed";
    EXPECT_EQ(Bytes(strFile), "new");
}

} // namespace
