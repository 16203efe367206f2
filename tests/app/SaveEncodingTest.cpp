/*
 * Checks which bytes Ctrl+S writes, and which encoding the status bar names, when a file's
 * declaration, byte-order mark and characters pull in different directions. Edits arrive as key
 * events at the focused widget, so Activate() has to run before them. Where a save asks a
 * question, the answer is put in m_arrAnswers before the key press, and the texts shown are read
 * from m_arrMessages afterwards. Files are compared byte for byte.
 */
#include "AppFixture.h"

#include "res/ResourceIds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

using SaveEncodingTest = AppTest;

// The lone byte E9 is é in ISO-8859-1 and is not valid UTF-8, so reading it right depends on the
// declaration.
const char kLatin1[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xE9</a>\n";
// Column 10 counts characters from 1 in "<a>café ü€": the tag takes 3, "café" 4, the space and ü
// one each, and the euro sign is the tenth.
const char kEuroMessage[] = "The character \u201c\u20ac\u201d (U+20AC) at line 2, column 10 cannot be saved in "
                            "ISO-8859-1, so nothing was written. Save the file in UTF-8 instead?";

// Types the characters as a keyboard whose keys make them would.
void TypeKeys(const QString& strText)
{
    // One press and release go out for each UTF-16 unit, which suits ü and € as they take one unit
    // each. With Qt::Key_unknown, the event's text alone says what was typed.
    for (const QChar ch : strText) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Undoing the declaration's change to UTF-8 makes the file declare
// ISO-8859-1 again, so Save writes ISO-8859-1 and asks again about the
// character it lacks; it never writes UTF-8 under that declaration.
TEST_F(SaveEncodingTest, UndoingTheChangeToUtf8SavesInTheDeclaredEncodingAgain)
{
    WriteFile(Path("latin1.xml"), kLatin1);
    Start({Path("latin1.xml")});
    Activate();
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_Down);
    // Seven steps pass "<a>" and "café", leaving the caret just before "</a>".
    for (int i = 0; i < 7; ++i)
        Press(Qt::Key_Right);
    TypeKeys(QString::fromUtf8(" \u00fc"));
    Press(Qt::Key_S, Qt::ControlModifier);
    // ISO-8859-1 has ü as the byte FC, so this save asks nothing; the count of three messages at
    // the end relies on that.
    EXPECT_EQ(ReadFile(Path("latin1.xml")), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\xE9 \xFC</a>\n");

    const std::string strUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>caf\u00e9 \u00fc\u20ac</a>\n";
    TypeKeys(QString::fromUtf8("\u20ac"));
    m_arrAnswers = {IDYES};
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(Path("latin1.xml")), strUtf8);

    // One undo takes back the declaration's change alone: the euro sign typed before it stays in
    // the text.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>caf\u00e9 \u00fc\u20ac</a>\n");
    // Refusing leaves the file as the earlier save wrote it, in UTF-8, although the text now
    // declares ISO-8859-1.
    m_arrAnswers = {IDNO};
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(Path("latin1.xml")), strUtf8) << "nothing written";
    PumpMessages();
    EXPECT_EQ(StatusPane(ID_INDICATOR_ENCODING), "ISO-8859-1");
    m_arrAnswers = {IDYES};
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(Path("latin1.xml")), strUtf8);
    // The three questions come from the saves answered Yes, No and Yes.
    ASSERT_EQ(m_arrMessages.size(), 3u);
    for (const std::string& strMessage : m_arrMessages)
        EXPECT_EQ(strMessage, kEuroMessage);
}

// A declaration left as it was read saves in the encoding the file was read
// in, even where a byte-order mark or the first bytes decided it.
TEST_F(SaveEncodingTest, AFileWhoseDeclarationWasNotChangedSavesInItsEncoding)
{
    const std::string strData = std::string(QUILLET_TEST_DATA) + "/encodings/";
    struct CASE {
        const char* pszName;
        std::string strBytes;
        const char* pszLabel;
    };
    const CASE cases[] = {
        {"latin1", kLatin1, "ISO-8859-1"},
        {"declaration over two lines", "<?xml version=\"1.0\"\n encoding=\"ISO-8859-1\"?>\n<a>\xE9</a>\n", "ISO-8859-1"},
        {"utf16le-bom", ReadFile(strData + "utf16le-bom.xml"), "UTF-16LE"},
        {"utf16be", ReadFile(strData + "utf16be.xml"), "UTF-16BE"},
        {"a mark that says otherwise", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "UTF-8 BOM"},
        {"bytes", ReadFile(strData + "tis-620-invalid.xml"), "bytes"},
    };
    Start();
    Activate();
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.pszName);
        WriteFile(Path("in.xml"), test.strBytes);
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("in.xml")), nullptr);
        PumpMessages();
        EXPECT_EQ(StatusPane(ID_INDICATOR_ENCODING), test.pszLabel);
        // The caret goes to the end so that the edit stays clear of the declaration. Typing x and
        // erasing it restores the text yet leaves the document modified, so the save has something
        // to do and must give back the same bytes.
        Press(Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "x");
        Press(Qt::Key_Backspace);
        ASSERT_TRUE(Doc()->IsModified());
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(ReadFile(Path("in.xml")), test.strBytes);
    }
    // The first message is read only when the check fails, and then the list has at least one.
    EXPECT_TRUE(m_arrMessages.empty()) << m_arrMessages[0];
}

} // namespace
