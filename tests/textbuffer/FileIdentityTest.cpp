/*
 * Checks which changes to a file on disk alter its FILEIDENTITY, which holds size, modification
 * time in nanoseconds and inode. The tests that compare identities write files into a CTempDir,
 * pin the time with SetModified and then use == and !=. The time has to be set after each write,
 * since writing moves it to the present.
 */
#include "BufferTestSupport.h"

#include "textbuffer/FileIdentity.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FILEIDENTITY IdentityOf(const std::string& strPath)
{
    FILEIDENTITY identity;
    EXPECT_TRUE(ReadFileIdentity(strPath.c_str(), identity)) << strPath;
    return identity;
}

// Sets the file's modification time, so that two writes in the same tick
// of the clock still differ.
void SetModified(const std::string& strPath, time_t nSeconds, long nNanoseconds)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {nSeconds, nNanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, strPath.c_str(), times, 0), 0);
}

} // namespace

TEST(FileIdentity, AFileReadByPathOrByDescriptorIsTheSameFileAsLoaded)
{
    const CTempDir dir;
    const std::string strPath = dir.Write("a.xml", "<a>\r\n</a>");
    SetModified(strPath, 1700000000, 123456789);
    const FILEIDENTITY byPath = IdentityOf(strPath);
    EXPECT_EQ(byPath.nSize, 9u);
    // The cast comes first because 1700000000 * 1000000000 overflows an int; the sum,
    // 1700000000123456789, fits in 64 bits.
    EXPECT_EQ(byPath.nModifiedNs, int64_t(1700000000) * 1000000000 + 123456789);
    EXPECT_NE(byPath.nInode, 0u);

    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FILEIDENTITY byDescriptor;
    EXPECT_TRUE(ReadFileIdentity(fd, byDescriptor));
    close(fd);
    EXPECT_EQ(byDescriptor, byPath);

    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadText(strPath.c_str(), LINEEND_DETECT));
    EXPECT_EQ(buffer.LoadedFile(), byPath);
}

// Each way another program changes a file changes its identity; a rename of
// the same file does not.
TEST(FileIdentity, ChangesWhenTheFileIsWrittenTouchedOrReplaced)
{
    const CTempDir dir;
    const std::string strPath = dir.Write("a.xml", "<a/>");
    SetModified(strPath, 1700000000, 0);
    const FILEIDENTITY before = IdentityOf(strPath);

    SetModified(strPath, 1700000000, 1);
    EXPECT_NE(IdentityOf(strPath), before) << "touched a nanosecond later";

    dir.Write("a.xml", "<b/>");
    SetModified(strPath, 1700000000, 0);
    const FILEIDENTITY rewritten = IdentityOf(strPath);
    EXPECT_EQ(rewritten.nInode, before.nInode);
    EXPECT_EQ(rewritten, before) << "same inode, size and time: not told apart without reading";

    dir.Write("a.xml", "<bb/>");
    SetModified(strPath, 1700000000, 0);
    EXPECT_NE(IdentityOf(strPath), before) << "grown";

    // Both files exist at once, so their inodes must differ; removing a.xml first could let the
    // new file get its number.
    const std::string strOther = dir.Write("other.xml", "<a/>");
    SetModified(strOther, 1700000000, 0);
    ASSERT_EQ(std::rename(strOther.c_str(), strPath.c_str()), 0);
    const FILEIDENTITY replaced = IdentityOf(strPath);
    EXPECT_NE(replaced.nInode, before.nInode);
    EXPECT_NE(replaced, before) << "replaced by another file of the same size and time";

    const std::string strMoved = dir.Path("moved.xml");
    ASSERT_EQ(std::rename(strPath.c_str(), strMoved.c_str()), 0);
    EXPECT_EQ(IdentityOf(strMoved), replaced);
}

TEST(FileIdentity, AMissingFileHasNoIdentityAndSaysWhy)
{
    const CTempDir dir;
    FILEIDENTITY identity;
    // A marker that shows whether a failed call writes to the identity.
    identity.nSize = 42;
    errno = 0;
    EXPECT_FALSE(ReadFileIdentity(dir.Path("missing.xml").c_str(), identity));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(identity.nSize, 42u) << "left as it was";
    // An int picks the descriptor overload. errno still holds ENOENT from above, so EBADF must
    // come from this call.
    EXPECT_FALSE(ReadFileIdentity(-1, identity));
    EXPECT_EQ(errno, EBADF);
}
