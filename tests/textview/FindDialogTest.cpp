/*
 * Checks the Find dialog together with Find Next and Find Previous. PressWithDialog presses the
 * key that opens the dialog and hands the dialog to a function that fills it in and closes it; the
 * tests then look at the selection and the messages collected in m_arrMessages. Pattern and
 * options outlive the dialog in two places, the remembered search that F3 repeats and the profile,
 * and several tests follow a value from one dialog to the next.
 */
#include "SearchDialogSupport.h"

#include "framework/Profile.h"
#include "textbuffer/TextBufferDefs.h"

namespace {

using FindDialogTest = SearchDialogFixture;
using Sel = std::pair<CPoint, CPoint>;

TEST_F(FindDialogTest, FindSelectsTheMatchAndF3StepsThroughTheRest)
{
    Load("one two\ntwo three two");
    EXPECT_FALSE(Update(ID_EDIT_REPEAT).IsEnabled());
    EXPECT_FALSE(Update(ID_EDIT_FIND_PREVIOUS).IsEnabled());
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Find");
        EXPECT_TRUE(Button(dlg, IDC_DIRECTION_DOWN)->isChecked());
        TypeInto(dlg, IDC_FIND_WHAT, "TWO");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(Selection(), Sel({4, 0}, {7, 0}));
    EXPECT_EQ(m_view.CaretPos(), CPoint(7, 0));
    EXPECT_EQ(GetProfileString("Editor\\Find", "FindWhat"), "TWO");
    EXPECT_TRUE(Update(ID_EDIT_REPEAT).IsEnabled());

    // The third F3 has no match left below and wraps to the first one.
    const Sel steps[] = {{{0, 1}, {3, 1}}, {{10, 1}, {13, 1}}, {{4, 0}, {7, 0}}};
    for (const Sel& step : steps) {
        Press("F3");
        EXPECT_EQ(Selection(), step);
    }
    // Find Previous steps back once and leaves the search going down.
    Press("Shift+F3");
    // From the first match the step back wraps to the last one of the text.
    EXPECT_EQ(Selection(), Sel({10, 1}, {13, 1}));
    Press("Shift+F3");
    EXPECT_EQ(Selection(), Sel({0, 1}, {3, 1}));
    Press("F3");
    EXPECT_EQ(Selection(), Sel({10, 1}, {13, 1}));
    // Wrapping around in either direction brings up no message.
    EXPECT_TRUE(m_arrMessages.empty());
}

// Without Match case letters of every script are compared by their case
// folding, whole characters only; the selected match may be longer or
// shorter than the pattern.
TEST_F(FindDialogTest, LettersBeyondAsciiMatchWithoutCase)
{
    struct Case {
        const char* what;
        const char* text;
        const char* pattern;
        bool wholeWord;
        Sel found; // equal ends: not found
    };
    // Columns count bytes: "Herr " takes 5 and "Müller" 7, as its second letter has two bytes, so
    // the match runs from 5 to 12. The Kelvin sign takes three bytes, so the one-letter pattern
    // selects columns 2 to 5.
    const Case cases[] = {
        {"capitals find small letters", "Herr M\xC3\xBCller", "M\xC3\x9CLLER", false, {{5, 0}, {12, 0}}},
        {"an accented capital", "Caf\xC3\xA9 x", "CAF\xC3\x89", false, {{0, 0}, {5, 0}}},
        {"a Kelvin sign is a k, three bytes long", "5 \xE2\x84\xAA", "k", false, {{2, 0}, {5, 0}}},
        {"a whole word is not found inside a word of any script", "M\xC3\xBCller", "ller", true,
         {{0, 0}, {0, 0}}},
        {"a byte that is not UTF-8 is not the letter", "M\xFCller", "M\xC3\xBCller", false, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        // The messages of an earlier case would spoil the count checked below.
        m_arrMessages.clear();
        PressWithDialog("Ctrl+F", [&c](QDialog& dlg) {
            TypeInto(dlg, IDC_FIND_WHAT, c.pattern);
            // The box keeps its state from the dialog before, so it is clicked only when it
            // differs from what the case needs.
            if (Button(dlg, IDC_WHOLE_WORD)->isChecked() != c.wholeWord)
                Click(dlg, IDC_WHOLE_WORD);
            Click(dlg, IDOK);
            // A failed search leaves the dialog open, and it has to be closed here before the next
            // case can start.
            if (dlg.isVisible())
                Click(dlg, IDCANCEL);
        });
        if (c.found.first == c.found.second) {
            EXPECT_EQ(m_arrMessages.size(), 1u);
        } else {
            EXPECT_TRUE(m_arrMessages.empty());
            EXPECT_EQ(Selection(), c.found);
        }
    }
}

// Find and F3 with a regular expression: the match's own length is
// selected, a match of no characters is passed over by the next F3, and an
// expression that does not compile keeps the dialog open with the reason.
TEST_F(FindDialogTest, FindsARegularExpression)
{
    Load("id=7 id=42\n\nend");
    PressWithDialog("Ctrl+F", [this](QDialog& dlg) {
        Click(dlg, IDC_REGULAR_EXPRESSION);
        // The group opened at offset 3 is never closed, which shows only at the end of the
        // pattern, offset 4.
        TypeInto(dlg, IDC_FIND_WHAT, "id=(");
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(m_arrMessages,
                  std::vector<std::string>{"The regular expression is not valid: missing closing parenthesis at offset 4."});
        // The dialog is still the same one, so the corrected expression can be tried at once. It
        // matches "id=7", columns 0 to 4, and F3 then finds "id=42", columns 5 to 10.
        TypeInto(dlg, IDC_FIND_WHAT, "id=\\d+");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(Selection(), Sel({0, 0}, {4, 0}));
    Press("F3");
    EXPECT_EQ(Selection(), Sel({5, 0}, {10, 0}));
    EXPECT_EQ(GetProfileInt("Editor\\Find", "RegularExpression", 0), 1);
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        EXPECT_TRUE(Button(dlg, IDC_REGULAR_EXPRESSION)->isChecked());
        TypeInto(dlg, IDC_FIND_WHAT, "^$");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(Selection(), Sel({0, 1}, {0, 1}));
    Press("F3"); // the empty line is the only match: found again, not stuck before it
    EXPECT_EQ(Selection(), Sel({0, 1}, {0, 1}));
    // The one message is still that of the bad expression; the searches after it all succeeded.
    EXPECT_EQ(m_arrMessages.size(), 1u);
}

TEST_F(FindDialogTest, UpwardFindStartsAtTheSelectionStart)
{
    Load("ab ab ab");
    Select({3, 0}, {5, 0});
    // No pattern is typed: the selected "ab" fills the field. Searching up from column 3, the
    // selection's start, finds the match at 0 and not the selected one again.
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        Click(dlg, IDC_DIRECTION_UP);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(Selection(), Sel({0, 0}, {2, 0}));
    // F3 keeps the dialog's direction, so it goes up from column 0 and wraps to the last match, at
    // column 6.
    Press("F3");
    EXPECT_EQ(Selection(), Sel({6, 0}, {8, 0}));
    // Find Previous turns the direction round, which here means down, and wraps from the last
    // match to the first.
    Press("Shift+F3");
    EXPECT_EQ(Selection(), Sel({0, 0}, {2, 0}));
}

TEST_F(FindDialogTest, PatternComesFromAOneLineSelectionOrTheRememberedSearch)
{
    Load("alpha beta\ngamma");
    std::string strShown;
    const auto cancelShowing = [&strShown](QDialog& dlg) {
        strShown = Edit(dlg, IDC_FIND_WHAT)->text().toStdString();
        Click(dlg, IDCANCEL);
    };
    // No search is remembered yet and nothing is selected, so the field can only be filled from
    // the profile.
    WriteProfileString("Editor\\Find", "FindWhat", "stored");
    PressWithDialog("Ctrl+F", cancelShowing);
    EXPECT_EQ(strShown, "stored");

    Select({6, 0}, {10, 0});
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_FIND_WHAT)->text(), "beta");
        TypeInto(dlg, IDC_FIND_WHAT, "gam");
        Click(dlg, IDCANCEL);
    });
    Select({2, 0}, {1, 1});
    PressWithDialog("Ctrl+F", cancelShowing);
    EXPECT_EQ(strShown, "gam"); // remembered, not the two-line selection
    // The pattern was typed into a dialog that was cancelled, yet F3 uses it. No "gam" follows
    // column 1 of the last line, so the search wraps and finds the one at its start.
    Select({1, 1}, {1, 1});
    Press("F3");
    EXPECT_EQ(Selection(), Sel({0, 1}, {3, 1}));
}

TEST_F(FindDialogTest, CancelRemembersAndStoresWhatWasTyped)
{
    Load("abc");
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        TypeInto(dlg, IDC_FIND_WHAT, "xyz");
        Click(dlg, IDC_MATCH_CASE);
        Click(dlg, IDC_WHOLE_WORD);
        Click(dlg, IDC_DIRECTION_UP);
        // Esc closes the dialog as Cancel does, and the checks below expect the typed pattern and
        // options to be kept.
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(GetProfileInt("Editor\\Find", "MatchCase", 0), 1);
    EXPECT_EQ(GetProfileInt("Editor\\Find", "WholeWord", 0), 1);
    EXPECT_EQ(GetProfileString("Editor\\Find", "FindWhat"), "xyz");
    EXPECT_TRUE(Update(ID_EDIT_REPEAT).IsEnabled());
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_FIND_WHAT)->text(), "xyz");
        EXPECT_TRUE(Button(dlg, IDC_MATCH_CASE)->isChecked());
        EXPECT_TRUE(Button(dlg, IDC_DIRECTION_UP)->isChecked());
        Click(dlg, IDCANCEL);
    });
    // A new text forgets the remembered search.
    Load("abc");
    EXPECT_FALSE(Update(ID_EDIT_REPEAT).IsEnabled());
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        EXPECT_FALSE(Button(dlg, IDC_DIRECTION_UP)->isChecked()); // the direction is not stored
        Click(dlg, IDCANCEL);
    });
}

TEST_F(FindDialogTest, AFailedSearchSaysSoAndKeepsTheDialogOpen)
{
    Load("one\ntwo");
    Select({1, 1}, {2, 1});
    PressWithDialog("Ctrl+F", [this](QDialog& dlg) {
        // The percent sign must come through into the message as typed, not be taken for a format.
        TypeInto(dlg, IDC_FIND_WHAT, "50% off");
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(m_arrMessages, std::vector<std::string>{"Cannot find string\"50% off\""});
        EXPECT_EQ(Selection(), Sel({1, 1}, {2, 1}));
        TypeInto(dlg, IDC_FIND_WHAT, "");
        EXPECT_FALSE(Button(dlg, IDOK)->isEnabled());
        // With an empty field OK is disabled, and Return must not get round that and start a
        // search.
        QTest::keyClick(Edit(dlg, IDC_FIND_WHAT), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        TypeInto(dlg, IDC_FIND_WHAT, "o");
        QTest::keyClick(Edit(dlg, IDC_FIND_WHAT), Qt::Key_Return);
    });
    EXPECT_EQ(Selection(), Sel({0, 0}, {1, 0})); // the attempt after a failure starts at the top
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        // A NUL character is refused both as a key and when inserted by code, so the pattern stays
        // "o".
        QTest::sendKeyEvent(QTest::Click, Edit(dlg, IDC_FIND_WHAT), Qt::Key_unknown, QString(QChar(0)),
                            Qt::NoModifier);
        Edit(dlg, IDC_FIND_WHAT)->insert(QString(QChar(0)));
        EXPECT_EQ(Edit(dlg, IDC_FIND_WHAT)->text(), "o");
        Click(dlg, IDCANCEL);
    });
}

TEST_F(FindDialogTest, FindNextReportsARememberedPatternThatIsGone)
{
    Load("abc");
    PressWithDialog("Ctrl+F", [](QDialog& dlg) {
        TypeInto(dlg, IDC_FIND_WHAT, "b");
        Click(dlg, IDOK);
    });
    // This takes the "b" out directly in the buffer and leaves "ac", while the remembered pattern
    // stays. F3 has no dialog to report in, so the failure must still come up as a message.
    m_buffer.RemoveRange(nullptr, 0, 1, 0, 2, EA_DELETE);
    Press("F3");
    EXPECT_EQ(m_arrMessages, std::vector<std::string>{"Cannot find string\"b\""});
}

} // namespace
