/*
 * Checks that profile values survive a round trip through the settings store, and that the recent
 * file list keeps its order, its size limit and its stored entries in step. The tests share one
 * real settings store, so each removes the entries it wrote.
 */
#include "framework/CRecentFileList.h"
#include "framework/Profile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TEST(ProfileTest, ValuesRoundTripUnderTheProgramsSettings)
{
    // Read before anything is written, so the defaults passed in must come back.
    EXPECT_EQ(GetProfileInt("Indent", "Spaces", 4), 4);
    EXPECT_EQ(GetProfileString("Editor\\Find", "FindWhat", "none"), "none");

    ASSERT_TRUE(WriteProfileInt("Indent", "Spaces", 7));
    ASSERT_TRUE(WriteProfileString("Editor\\Find", "FindWhat", "<item id=\"1\">"));
    EXPECT_EQ(GetProfileInt("Indent", "Spaces", 4), 7);
    EXPECT_EQ(GetProfileString("Editor\\Find", "FindWhat"), "<item id=\"1\">");

    // Stored per user under the program's name, nested sections as groups.
    const QString strFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/OrrinQuillet/Quillet.conf");
    ASSERT_TRUE(QFile::exists(strFile));
    // A separate reader opens the file itself, which shows that the values reached the disk and
    // that the backslash in the section name became a group separator.
    QSettings file(strFile, QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Editor/Find/FindWhat")).toString(), QStringLiteral("<item id=\"1\">"));
    EXPECT_EQ(file.value(QStringLiteral("Indent/Spaces")).toInt(), 7);

    EXPECT_TRUE(RemoveProfileEntry("Indent", "Spaces"));
    EXPECT_EQ(GetProfileInt("Indent", "Spaces", 4), 4);
    RemoveProfileEntry("Editor\\Find", "FindWhat");
}

TEST(ProfileTest, TextThatIsNoNumberGivesTheDefault)
{
    WriteProfileString("Indent", "Symbol", "tabs");
    EXPECT_EQ(GetProfileInt("Indent", "Symbol", 3), 3);
    RemoveProfileEntry("Indent", "Symbol");
}

class RecentFileListTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Covers File1 to File4 because the lists below hold four entries; one left behind could
        // change what a later test reads.
        for (const char* psz : {"File1", "File2", "File3", "File4"})
            RemoveProfileEntry("Recent File List", psz);
    }
};

TEST_F(RecentFileListTest, NewestFirstAndAFifthPushesTheOldestOut)
{
    CRecentFileList list("Recent File List", "File%d", 4);
    // Five names into four places leaves e, d, c, b, with a dropped.
    for (const char* psz : {"/a.xml", "/b.xml", "/c.xml", "/d.xml", "/e.xml"})
        list.Add(psz);
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list[0], "/e.xml");
    EXPECT_EQ(list[3], "/b.xml");

    // The order goes from e, d, c, b to c, e, d, b, with no duplicate and no change in size.
    list.Add("/c.xml"); // an entry opened again moves to the top
    EXPECT_EQ(list[0], "/c.xml");
    EXPECT_EQ(list[1], "/e.xml");
    EXPECT_EQ(list.GetSize(), 4);

    ASSERT_TRUE(list.WriteList());
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "/c.xml");
    EXPECT_EQ(GetProfileString("Recent File List", "File4"), "/b.xml");

    CRecentFileList reread("Recent File List", "File%d", 4);
    reread.ReadList();
    ASSERT_EQ(reread.GetSize(), 4);
    EXPECT_EQ(reread[2], "/d.xml");
}

TEST_F(RecentFileListTest, RemovedEntriesLeaveTheSettings)
{
    CRecentFileList list("Recent File List", "File%d", 4);
    list.Add("/a.xml");
    list.Add("/b.xml");
    list.WriteList();
    // Takes out b, the newest. The next write must move a up to File1 and also delete the stale
    // File2.
    list.Remove(0);
    list.WriteList();
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "/a.xml");
    EXPECT_EQ(GetProfileString("Recent File List", "File2", "gone"), "gone");
}

TEST_F(RecentFileListTest, MenuTextNumbersEntriesAndShowsAmpersands)
{
    CRecentFileList list("Recent File List", "File%d", 4);
    list.Add("/home/R&D/a.xml");
    list.Add("/b.xml");
    EXPECT_EQ(list.GetMenuText(0), "&1 /b.xml");
    // A single ampersand marks the shortcut key in a menu text, so one that belongs to the path
    // has to be doubled to be seen.
    EXPECT_EQ(list.GetMenuText(1), "&2 /home/R&&D/a.xml");
}

} // namespace
