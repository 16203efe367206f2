/*
 * Drives a document through opening, editing, converting and saving, and checks the bytes on disk,
 * the buffer's text, the modified flag and the messages shown. A typical test writes its input
 * into a temporary folder, opens it, edits through the text buffer, saves, and reads the result
 * back raw. Prompts go to a hook that records their text and returns a chosen answer, which lets a
 * test play a user who agrees or refuses. Messages gather over a whole test, so loops that count
 * them clear the list for each case.
 */
#include "platform/Prompts.h"
#include "xml/CQuilletDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Read without the Text flag, so line ends come back as stored. A file that cannot be opened gives
// a marker rather than "", which would pass for an empty file.
std::string ReadFile(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

// The size is passed along, so bytes after a NUL are written too. A failed ASSERT leaves this
// helper but not the test that called it.
void WriteFile(const QString& strPath, const std::string& strBytes)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(strBytes.data(), static_cast<qint64>(strBytes.size()));
}

// Member order matters: the hook is declared last and so destroyed first, before the message list
// its lambda writes to, and the folder outlives the document.
class CQuilletDocTest : public ::testing::Test {
protected:
    std::string Path(const char* pszName) const { return m_dir.filePath(QLatin1String(pszName)).toStdString(); }

    std::string Text() const
    {
        std::string str;
        m_doc.TextBuffer().SavedText(str);
        return str;
    }

    void Type(const char* pszText)
    {
        int nLine = 0;
        int nChar = 0;
        ASSERT_TRUE(m_doc.TextBuffer().InsertString(nullptr, 0, 0, pszText, nLine, nChar, EA_TYPING));
    }

    QTemporaryDir m_dir;
    CQuilletDoc m_doc;
    std::vector<std::string> m_arrMessages;
    CPromptHookScope m_hooks{{[this](const std::string& strText, UINT) {
                                  m_arrMessages.push_back(strText);
                                  return IDOK;
                              },
                              nullptr, nullptr, nullptr}};
};

TEST_F(CQuilletDocTest, SaveWritesTheOpenedBytesBack)
{
    // The NUL case needs its length of 10, since a plain C string would end after "<a>". The empty
    // case comes last, when out.xml still holds the bytes of the case before, so saving has to
    // shorten the file to nothing.
    const std::string cases[] = {
        "<a>\r\n  <b/>\r\n</a>\r\n", // CR LF, ending with a line end
        "<a>\n<b/>\n</a>",           // LF, none at the end
        "<a>\n\r<b/>\n\r</a>\n\r",   // LF CR
        std::string("<a>\0</a>\r\n", 10),
        "",
    };
    for (const std::string& strBytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(strBytes));
        WriteFile(QString::fromStdString(Path("in.xml")), strBytes);
        ASSERT_TRUE(m_doc.OnOpenDocument(Path("in.xml")));
        EXPECT_FALSE(m_doc.IsModified());
        ASSERT_TRUE(m_doc.OnSaveDocument(Path("out.xml")));
        EXPECT_EQ(ReadFile(QString::fromStdString(Path("out.xml"))), strBytes);
    }
    EXPECT_TRUE(m_arrMessages.empty());
}

// A file in another encoding is saved in it; a character the encoding
// cannot hold writes nothing and is named, and UTF-8 may be chosen instead:
// the declaration then says UTF-8, and one undo gives the old one back.
TEST_F(CQuilletDocTest, ACharacterTheFilesEncodingLacksIsNamedAndUtf8MayBeChosen)
{
    const std::string strLatin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>caf\xE9</r>\r\n";
    const QString strPath = QString::fromStdString(Path("latin1.xml"));
    WriteFile(strPath, strLatin1);
    ASSERT_TRUE(m_doc.OnOpenDocument(Path("latin1.xml")));
    EXPECT_EQ(m_doc.TextBuffer().Encoding().Label(), "ISO-8859-1");
    int nLine = 0;
    int nChar = 0;
    ASSERT_TRUE(m_doc.TextBuffer().InsertString(nullptr, 1, 4, "\u00fc", nLine, nChar, EA_TYPING));
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("latin1.xml")));
    // The literal is split after \xFC because a hex escape takes every hex digit that follows, and
    // "a" and "f" are hex digits.
    EXPECT_EQ(ReadFile(strPath), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>c\xFC" "af\xE9</r>\r\n");

    ASSERT_TRUE(m_doc.TextBuffer().InsertString(nullptr, 1, 1, "\u65e5", nLine, nChar, EA_TYPING));
    // Captured by reference, so changing it to IDYES further down makes the same hook accept
    // UTF-8. The hook replaces the fixture's while it lives: one prompt adds one message, not two.
    int nAnswer = IDNO;
    const CPromptHookScope answer({[&](const std::string& strText, UINT) {
                                       m_arrMessages.push_back(strText);
                                       return nAnswer;
                                   },
                                   nullptr, nullptr, nullptr});
    const std::string strBefore = ReadFile(strPath);
    EXPECT_FALSE(m_doc.OnSaveDocument(Path("latin1.xml")));
    EXPECT_EQ(ReadFile(strPath), strBefore);
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], "The character \u201c\u65e5\u201d (U+65E5) at line 2, column 2 cannot be saved in "
                                "ISO-8859-1, so nothing was written. Save the file in UTF-8 instead?");
    EXPECT_EQ(m_doc.TextBuffer().Encoding().Label(), "ISO-8859-1");

    nAnswer = IDYES;
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("latin1.xml")));
    EXPECT_EQ(ReadFile(strPath), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<\u65e5r>c\u00fc" "af\u00e9</r>\r\n");
    EXPECT_EQ(m_doc.TextBuffer().Encoding().Label(), "UTF-8");
    CPoint ptCaret;
    // Undoes the change of declaration made by the save; rfind with position 0 can match at the
    // start alone, so the next check means "begins with".
    ASSERT_TRUE(m_doc.TextBuffer().UndoGroup(ptCaret));
    EXPECT_EQ(Text().rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n", 0), 0u);
}

TEST_F(CQuilletDocTest, ConvertToUtf8WritesUtf8WithoutTheByteOrderMark)
{
    const std::string strFixture = std::string(QUILLET_TEST_DATA) + "/encodings/utf16le-bom.xml";
    ASSERT_TRUE(m_doc.OnOpenDocument(strFixture));
    EXPECT_EQ(m_doc.TextBuffer().Encoding().Label(), "UTF-16LE");
    const std::string strText = Text();
    m_doc.ConvertToUtf8();
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("utf8.xml")));
    std::string strExpected = strText;
    // The text was taken before the conversion, so its declaration still names UTF-16. Comparing
    // the whole file shows that no mark precedes the declaration. If the name were not found,
    // replace would throw std::out_of_range.
    strExpected.replace(strExpected.find("UTF-16"), 6, "UTF-8");
    EXPECT_EQ(ReadFile(QString::fromStdString(Path("utf8.xml"))), strExpected);
}

// An edit of the declaration's encoding decides the encoding Save writes;
// one it cannot write in writes nothing unless the user takes UTF-8.
TEST_F(CQuilletDocTest, SaveWritesInTheEncodingTheDeclarationNamesNow)
{
    const char kUnwritable[] = "The file declares the encoding %1, which Quillet cannot save in, so nothing was "
                               "written. Save the file in UTF-8 instead?";
    struct CASE {
        const char* pszNewName;
        int nAnswer;
        const char* pszSaved; // null: nothing written
    };
    // IDOK marks a case where no prompt may appear; the loop then checks for an empty message list
    // and goes on. With IDNO the file must keep its old bytes, and with IDYES the unusable name
    // gives way to UTF-8.
    const CASE cases[] = {
        {"ISO-8859-1", IDOK, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9</a>\n"},
        {"UTF-16", IDNO, nullptr},
        {"x-no-such-encoding", IDNO, nullptr},
        {"x-no-such-encoding", IDYES, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\u00e9</a>\n"},
    };
    const std::string strUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\u00e9</a>\n";
    const QString strPath = QString::fromStdString(Path("a.xml"));
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.pszNewName);
        WriteFile(strPath, strUtf8);
        ASSERT_TRUE(m_doc.OnOpenDocument(Path("a.xml")));
        // The name starts at character 30, so the edit removes 30 to 35 and puts the new name at
        // 30. That line is plain ASCII, so byte offsets serve as character positions.
        const int nAt = static_cast<int>(strUtf8.find("UTF-8"));
        int nLine = 0;
        int nChar = 0;
        ASSERT_TRUE(m_doc.TextBuffer().RemoveRange(nullptr, 0, nAt, 0, nAt + 5, EA_TYPING));
        ASSERT_TRUE(m_doc.TextBuffer().InsertString(nullptr, 0, nAt, test.pszNewName, nLine, nChar, EA_TYPING));
        m_arrMessages.clear();
        const CPromptHookScope answer({[&](const std::string& strText, UINT) {
                                           m_arrMessages.push_back(strText);
                                           return test.nAnswer;
                                       },
                                       nullptr, nullptr, nullptr});
        EXPECT_EQ(m_doc.OnSaveDocument(Path("a.xml")), test.pszSaved != nullptr);
        EXPECT_EQ(ReadFile(strPath), test.pszSaved ? test.pszSaved : strUtf8);
        if (test.nAnswer == IDOK) {
            EXPECT_TRUE(m_arrMessages.empty());
            continue;
        }
        std::string strMessage = kUnwritable;
        strMessage.replace(strMessage.find("%1"), 2, test.pszNewName);
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0], strMessage);
    }
}

// Without a declaration a file is read as UTF-8, so it is saved in UTF-8.
TEST_F(CQuilletDocTest, ALegacyFileWhoseDeclarationIsDeletedSavesInUtf8)
{
    const QString strPath = QString::fromStdString(Path("a.xml"));
    WriteFile(strPath, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9</a>\n");
    ASSERT_TRUE(m_doc.OnOpenDocument(Path("a.xml")));
    ASSERT_TRUE(m_doc.TextBuffer().RemoveRange(nullptr, 0, 0, 1, 0, EA_TYPING));
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("a.xml")));
    EXPECT_EQ(ReadFile(strPath), "<a>\u00e9</a>\n");
    EXPECT_EQ(m_doc.TextBuffer().Encoding().Label(), "UTF-8");
    EXPECT_TRUE(m_arrMessages.empty());
}

// The encoding stands on the second line here, so a search of the first line alone would miss it.
// The line feed and the indentation inside the declaration must survive the change.
TEST_F(CQuilletDocTest, ConvertToUtf8ChangesADeclarationOverSeveralLines)
{
    const QString strPath = QString::fromStdString(Path("a.xml"));
    WriteFile(strPath, "<?xml version=\"1.0\"\n  encoding=\"ISO-8859-1\"?>\n<a>\xE9</a>\n");
    ASSERT_TRUE(m_doc.OnOpenDocument(Path("a.xml")));
    m_doc.ConvertToUtf8();
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("a.xml")));
    EXPECT_EQ(ReadFile(strPath), "<?xml version=\"1.0\"\n  encoding=\"UTF-8\"?>\n<a>\u00e9</a>\n");
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(CQuilletDocTest, NewDocumentIsOneEmptyLineAndSavesAsAnEmptyFile)
{
    ASSERT_TRUE(m_doc.OnNewDocument());
    // Gives the second OnNewDocument something to discard and a modified flag to clear.
    Type("x");
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.TextBuffer().LineCount(), 1);
    EXPECT_EQ(m_doc.TextBuffer().LineEndStyle(), LINEEND_CRLF);
    EXPECT_FALSE(m_doc.IsModified());
    // An existing file with content: saving the empty document must cut it to zero bytes, not
    // leave the old text.
    WriteFile(QString::fromStdString(Path("old.xml")), "old text");
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("old.xml")));
    EXPECT_EQ(ReadFile(QString::fromStdString(Path("old.xml"))), "");
}

TEST_F(CQuilletDocTest, EditsMarkTheDocumentModified)
{
    ASSERT_TRUE(m_doc.OnNewDocument());
    Type("a");
    EXPECT_TRUE(m_doc.IsModified());
    // The edit shows in the document's flag while the buffer's own stays false, so ask the
    // document whether there is something to save.
    EXPECT_FALSE(m_doc.TextBuffer().IsDirty());
}

TEST_F(CQuilletDocTest, UndoAwayFromTheSavedTextMarksTheDocumentModified)
{
    WriteFile(QString::fromStdString(Path("a.xml")), "<a/>");
    ASSERT_TRUE(m_doc.OnOpenDocument(Path("a.xml")));
    Type("x");
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("a.xml")));
    EXPECT_FALSE(m_doc.IsModified());

    CPoint ptCaret;
    // Saving keeps the undo history, so the undo goes back past the save: the buffer holds "<a/>"
    // while the file holds "x<a/>".
    ASSERT_TRUE(m_doc.TextBuffer().UndoGroup(ptCaret));
    EXPECT_EQ(Text(), "<a/>");
    EXPECT_TRUE(m_doc.IsModified()); // the text differs from the file
}

TEST_F(CQuilletDocTest, SaveKeepsTheFilesPermissionsAndLinks)
{
    const QString strTarget = QString::fromStdString(Path("private.xml"));
    const QString strLink = QString::fromStdString(Path("link.xml"));
    WriteFile(strTarget, "<a/>");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(strTarget, perms));
    // The document is opened and saved through the link. A save that put a new file at that path
    // would replace the link and leave the target unchanged.
    ASSERT_TRUE(QFile::link(strTarget, strLink));

    ASSERT_TRUE(m_doc.OnOpenDocument(strLink.toStdString()));
    Type("<!-- -->");
    ASSERT_TRUE(m_doc.OnSaveDocument(strLink.toStdString()));
    EXPECT_TRUE(QFileInfo(strLink).isSymLink());
    EXPECT_EQ(ReadFile(strTarget), "<!-- --><a/>");
    // Qt also reports what the current user may do, in the bits 0x0700. The mask drops them,
    // leaving 0x6000 for read and write by the owner.
    EXPECT_EQ(QFile::permissions(strTarget) & 0x7077, perms); // owner, group, others
}

TEST_F(CQuilletDocTest, SaveClearsReadOnly)
{
    WriteFile(QString::fromStdString(Path("a.xml")), "<a/>");
    ASSERT_TRUE(m_doc.OnOpenDocument(Path("a.xml")));
    m_doc.TextBuffer().SetReadOnlyFlag(true);
    ASSERT_TRUE(m_doc.OnSaveDocument(Path("b.xml")));
    EXPECT_FALSE(m_doc.TextBuffer().IsReadOnly());
}

TEST_F(CQuilletDocTest, OpenThatCannotStartKeepsTheTextAndSaysWhy)
{
    WriteFile(QString::fromStdString(Path("a.xml")), "<a/>");
    ASSERT_TRUE(m_doc.OnOpenDocument(Path("a.xml")));
    struct Case {
        std::string strPath;
        const char* pszReason;
    };
    const Case cases[] = {
        {Path("missing.xml"), "No such file or directory"},
        {m_dir.path().toStdString(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strPath);
        // Both cases share the list, and each must add exactly one message.
        m_arrMessages.clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(c.strPath));
        EXPECT_FALSE(m_doc.IsModified()); // nothing was touched
        EXPECT_EQ(Text(), "<a/>");
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_NE(m_arrMessages[0].find(c.strPath), std::string::npos);
        EXPECT_NE(m_arrMessages[0].find(c.pszReason), std::string::npos);
    }
}

// The file is read beside the text it would replace.
TEST_F(CQuilletDocTest, LoadThatFailsWhileReadingSaysWhyAndKeepsTheText)
{
    WriteFile(QString::fromStdString(Path("a.xml")), "<a/>");
    ASSERT_TRUE(m_doc.OnOpenDocument(Path("a.xml")));
    // Opens as a regular file, then fails to read.
    EXPECT_FALSE(m_doc.OnOpenDocument("/proc/self/mem"));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(Text(), "<a/>");
    // The one item is the "a" element of the earlier file: the tree is kept along with the text.
    EXPECT_EQ(m_doc.ElementTree().GetCount(), 1u);
    ASSERT_EQ(m_arrMessages.size(), 1u);
    // Reading starts at address 0, which is not mapped in the process, so the system reports EIO;
    // this is its text.
    EXPECT_NE(m_arrMessages[0].find("Input/output error"), std::string::npos);
}

TEST_F(CQuilletDocTest, SaveToAPlaceThatCannotBeWrittenSaysWhy)
{
    ASSERT_TRUE(m_doc.OnNewDocument());
    Type("<a/>");
    const std::string strPath = Path("no-such-folder/a.xml");
    EXPECT_FALSE(m_doc.OnSaveDocument(strPath));
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_NE(m_arrMessages[0].find(strPath), std::string::npos);
    EXPECT_NE(m_arrMessages[0].find("No such file or directory"), std::string::npos);
}

TEST_F(CQuilletDocTest, SaveThatFailsHalfWayLeavesTheOldFile)
{
    const QString strPath = QString::fromStdString(Path("a.xml"));
    WriteFile(strPath, "<old/>");
    ASSERT_TRUE(m_doc.OnNewDocument());
    Type(std::string(200000, 'x').c_str());
    m_doc.Recovery().Flush(); // the limit is for the save alone

    // A file size limit makes the write fail after some bytes.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return the
    // error EFBIG, whose text is checked below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowers the soft limit alone, because a process without privileges could not raise the hard
    // one again. The 200,000 characters go well past 4,096 bytes.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked later, so that no failing check can leave the test while the
    // limit and the signal setting are still changed.
    const bool bSaved = m_doc.OnSaveDocument(strPath.toStdString());
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(ReadFile(strPath), "<old/>");
    // The old file stands alone in the listing, so the failed save left no partly written file
    // beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.xml")});
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_NE(m_arrMessages[0].find("File too large"), std::string::npos);
}

} // namespace
