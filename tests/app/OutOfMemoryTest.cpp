/*
 * Makes large allocations fail in the middle of editor commands and checks that the text ends as
 * it began and that the user is told. A test opens its file, activates the window and only then
 * sets how many large allocations may still succeed, so the failure falls in the command under
 * test and not in loading. Commands are sent as key presses to the focused widget, and the
 * messages they raise gather in m_arrMessages.
 */
#include "AppFixture.h"

#include "textbuffer/LargeBlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <cstdint>

namespace {

const std::string NO_MEMORY = "Not enough memory to complete this command.";

class OutOfMemoryTest : public AppTest {
protected:
    // SIZE_MAX puts the failure out of reach, so a count still armed when a test stops early
    // cannot hit the next one.
    void TearDown() override { CLargeBlock::FailLargeAllocationAfter(SIZE_MAX); }

    void Press(Qt::Key nKey, Qt::KeyboardModifiers nModifiers = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), nKey, nModifiers);
        QCoreApplication::processEvents(); // a report made later
    }
};

TEST_F(OutOfMemoryTest, APasteThatRunsOutOfMemoryChangesNothingAndTheProgramGoesOn)
{
    WriteFile(Path("a.xml"), "<a/>\n");
    Start({Path("a.xml")});
    Activate();
    // 3 << 20 is 3,145,728 characters, with 7 more for the comment marks.
    const std::string strBig = "<!--" + std::string(3 << 20, 'x') + "-->";
    QGuiApplication::clipboard()->setText(QString::fromStdString(strBig));

    // 0 lets no large allocation through. It is set once the clipboard is filled, so that the
    // paste meets it.
    CLargeBlock::FailLargeAllocationAfter(0);
    Press(Qt::Key_V);
    EXPECT_EQ(m_arrMessages, std::vector<std::string>{NO_MEMORY});
    EXPECT_EQ(Text(), "<a/>\n");
    EXPECT_FALSE(Doc()->IsModified());

    m_arrMessages.clear();
    // The limit is not lifted here: the failure strikes once, and the same paste then has to
    // succeed.
    Press(Qt::Key_V);
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(Text(), strBig + "<a/>\n");
    Press(Qt::Key_Z);
    EXPECT_EQ(Text(), "<a/>\n");
}

// Each replacement moves a long line of the loaded file into memory of its
// own; the third finds none, after two have been made.
TEST_F(OutOfMemoryTest, AReplaceAllThatRunsOutOfMemoryHalfWayGivesBackTheTextItStartedFrom)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "an exception through Qt's click delivery leaks Qt's event data, which the leak checker reports";
#endif
    std::string strFile;
    // Four lines of about 1.5 MB, each holding "key" once, so the failure at the third leaves two
    // replacements to take back.
    for (int i = 0; i < 4; ++i)
        strFile += "<a>" + std::string(3 << 19, 'v') + "key</a>\n";
    WriteFile(Path("long.xml"), strFile);
    Start({Path("long.xml")});
    Activate();
    Press(Qt::Key_Home);
    bool bShown = false;
    CPromptHookScope dialogs({[this](const std::string& strText, UINT) {
                                  m_arrMessages.push_back(strText);
                                  return IDOK;
                              },
                              nullptr,
                              [&](QDialog& dlg) {
                                  bShown = true;
                                  dlg.show();
                                  auto* pFind = dlg.findChild<QLineEdit*>(QString::number(IDC_FIND_WHAT));
                                  auto* pWith = dlg.findChild<QLineEdit*>(QString::number(IDC_REPLACE_WITH));
                                  auto* pAll = dlg.findChild<QAbstractButton*>(QString::number(IDC_REPLACE_ALL));
                                  EXPECT_TRUE(pFind && pWith && pAll);
                                  if (!pFind || !pWith || !pAll)
                                      return 0;
                                  pFind->setText(QStringLiteral("key"));
                                  pWith->setText(QStringLiteral("KEY"));
                                  // Armed after the fields are filled, right before the click that
                                  // needs the memory.
                                  CLargeBlock::FailLargeAllocationAfter(2);
                                  QTest::mouseClick(pAll, Qt::LeftButton, Qt::NoModifier, pAll->rect().center());
                                  QCoreApplication::processEvents();
                                  EXPECT_EQ(Text(), strFile);
                                  // The dialog still works, from where the caret is.
                                  QTest::mouseClick(pAll, Qt::LeftButton, Qt::NoModifier, pAll->rect().center());
                                  dlg.reject();
                                  return 0;
                              },
                              nullptr});
    Press(Qt::Key_H);
    // The checks inside the dialog handler count only if it ran.
    ASSERT_TRUE(bShown);
    ASSERT_FALSE(m_arrMessages.empty());
    EXPECT_EQ(m_arrMessages[0], NO_MEMORY);
    std::string strText = Text();
    int nReplaced = 0;
    // Turns each "KEY" back and counts it. The search is case-sensitive, so going on from the same
    // position cannot find the restored "key" again.
    for (size_t nPos = 0; (nPos = strText.find("KEY", nPos)) != std::string::npos; ++nReplaced)
        strText.replace(nPos, 3, "key");
    EXPECT_GT(nReplaced, 0);
    EXPECT_EQ(strText, strFile);
}

} // namespace
