/*
 * Drives the alignment property sheet by mouse and keyboard and checks what it leaves in the
 * profile. A test opens the sheet, which already writes defaults for missing entries, then picks a
 * button, types a count and presses OK or Cancel. Message boxes are caught by a hook that records
 * the text and answers OK. Stored entries outlast a test, so the fixture removes them.
 */
#include "align/CXmlPropertySheet.h"
#include "framework/Profile.h"
#include "platform/Prompts.h"
#include "res/ResourceIds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class PropertySheetTest : public ::testing::Test {
protected:
    ~PropertySheetTest() override
    {
        RemoveProfileEntry("Indent", "Symbol");
        RemoveProfileEntry("Indent", "Spaces");
    }

    void Open()
    {
        m_pSheet = std::make_unique<CXmlPropertySheet>(QStringLiteral("Properties"), nullptr);
        m_pSheet->show();
    }
    template <class T>
    T* Control(UINT nID) const
    {
        return m_pSheet->findChild<T*>(QString::number(nID));
    }
    QRadioButton* Tab() const { return Control<QRadioButton>(IDC_INDENT_TAB); }
    QRadioButton* Spaces() const { return Control<QRadioButton>(IDC_INDENT_SPACES); }
    QLineEdit* Count() const { return Control<QLineEdit>(IDC_INDENT_SPACE_COUNT); }
    void Click(QAbstractButton* pButton) const { QTest::mouseClick(pButton, Qt::LeftButton); }
    void TypeCount(const char* pszText) const
    {
        Count()->clear();
        QTest::keyClicks(Count(), QString::fromLatin1(pszText));
    }
    void PressOk() const { Click(Control<QPushButton>(IDC_OK)); }
    static std::pair<int, int> Stored()
    {
        // -99 stands for a missing entry; it is none of the values the tests expect, so an entry
        // that was not stored fails the comparison.
        return {GetProfileInt("Indent", "Symbol", -99), GetProfileInt("Indent", "Spaces", -99)};
    }

    std::unique_ptr<CXmlPropertySheet> m_pSheet;
    std::vector<std::string> m_arrMessages;
    // Declared last, so it is gone before the list its callback writes to.
    CPromptHookScope m_hooks{{[this](const std::string& strText, UINT) {
                                  m_arrMessages.push_back(strText);
                                  return IDOK;
                              },
                              nullptr, nullptr, nullptr}};
};

TEST_F(PropertySheetTest, FirstOpeningShowsTabsAndStoresTheDefaultsEvenWhenCancelled)
{
    Open();
    EXPECT_EQ(m_pSheet->windowTitle(), "Properties");
    EXPECT_TRUE(Tab()->isChecked());
    EXPECT_FALSE(Spaces()->isChecked());
    EXPECT_EQ(Count()->text(), "4");
    EXPECT_FALSE(Count()->isEnabled());
    // Opening has stored the pair before this click, and Cancel does not take it back.
    Click(Control<QPushButton>(IDC_CANCEL));
    EXPECT_FALSE(m_pSheet->isVisible());
    EXPECT_EQ(Stored(), std::make_pair(0, 4));
}

TEST_F(PropertySheetTest, OkStoresWhatItAcceptsAndStaysOpenOnWhatItRefuses)
{
    const std::string strRange = "Please enter an integer between 1 and 10.";
    const std::string strInteger = "Please enter an integer.";
    const struct {
        const char* pszWhat;
        bool bSpaces;
        const char* pszCount;
        std::string strMessage; // empty: accepted
        std::pair<int, int> stored;
    } cases[] = {
        {"spaces out of range", true, "12", strRange, {0, 4}},
        {"spaces in range", true, "3", "", {1, 3}},
        {"any integer with tabs", false, "12", "", {0, 12}},
        {"letters with tabs", false, "abc", strInteger, {0, 4}},
        {"blanks around a number", true, " 10 ", "", {1, 10}},
        {"nothing typed", true, "", strInteger, {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Without entries the opening stores 0 and 4 again, which is the pair a refused input must
        // leave untouched.
        RemoveProfileEntry("Indent", "Symbol");
        RemoveProfileEntry("Indent", "Spaces");
        m_arrMessages.clear();
        Open();
        // The count is typed while the edit takes it; choosing Tab then disables it.
        Click(Spaces());
        EXPECT_TRUE(Count()->isEnabled());
        TypeCount(c.pszCount);
        // With tabs the range is not applied, so 12 is stored, yet the text must still be an
        // integer: "abc" is refused although the edit is disabled.
        if (!c.bSpaces) {
            Click(Tab());
            EXPECT_FALSE(Count()->isEnabled());
        }
        PressOk();
        EXPECT_EQ(m_pSheet->isVisible(), !c.strMessage.empty());
        EXPECT_EQ(m_arrMessages, c.strMessage.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.strMessage});
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(PropertySheetTest, AnUnknownSymbolSelectsNeitherButtonAndIsStoredAsMinusOne)
{
    WriteProfileInt("Indent", "Symbol", 5);
    WriteProfileInt("Indent", "Spaces", 2);
    Open();
    EXPECT_FALSE(Tab()->isChecked());
    EXPECT_FALSE(Spaces()->isChecked());
    EXPECT_FALSE(Count()->isEnabled());
    // Opening leaves the 5 as it is, since defaults fill only missing entries. OK then stores -1
    // because neither button is checked, while the count of 2 is kept although its edit is
    // disabled.
    EXPECT_EQ(Stored(), std::make_pair(5, 2));
    PressOk();
    EXPECT_FALSE(m_pSheet->isVisible());
    EXPECT_EQ(Stored(), std::make_pair(-1, 2));
}

} // namespace
