/*
 * Works the Replace dialog through its own controls and checks the text, the selection, the
 * messages, the undo steps and the stored settings. PressWithDialog opens the dialog by its key
 * and runs a script on it while it is modal; the script fills the fields, clicks buttons by
 * control ID and has to close the dialog before it returns. Checks inside a script see the view
 * while the dialog is open, those after it see what closing left behind.
 */
#include "SearchDialogSupport.h"

#include "framework/Profile.h"

#include <QTimer>

namespace {

using ReplaceDialogTest = SearchDialogFixture;
using Sel = std::pair<CPoint, CPoint>;
// Messages pile up over a whole test, so comparing with this list also shows that there was just
// one.
const std::vector<std::string> NONE_LEFT = {"Cannot find string\"abc\""};

TEST_F(ReplaceDialogTest, WithoutASelectionFirstReplaceFindsThenEachReplacesAndFindsTheNext)
{
    Load("abc x abc\nabc");
    // An empty selection leaves the selection scope disabled and the whole file chosen.
    Select({1, 0}, {1, 0});
    PressWithDialog("Ctrl+H", [this](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Replace");
        EXPECT_FALSE(Button(dlg, IDC_SCOPE_SELECTION)->isEnabled());
        EXPECT_TRUE(Button(dlg, IDC_SCOPE_WHOLE_FILE)->isChecked());
        // There is nothing to find yet, so Replace cannot be pressed.
        EXPECT_FALSE(Button(dlg, IDC_REPLACE)->isEnabled());
        TypeInto(dlg, IDC_FIND_WHAT, "abc");
        TypeInto(dlg, IDC_REPLACE_WITH, "Z");
        // No match is selected yet, so this only finds. The search starts at the caret, 1, and so
        // passes over the match at 0 and takes the one at 6.
        Click(dlg, IDC_REPLACE);
        EXPECT_EQ(Text(), "abc x abc\nabc");
        EXPECT_EQ(Selection(), Sel({6, 0}, {9, 0}));
        Click(dlg, IDC_REPLACE);
        EXPECT_EQ(Text(), "abc x Z\nabc");
        EXPECT_EQ(Selection(), Sel({0, 1}, {3, 1}));
        Click(dlg, IDC_FIND_NEXT); // no wrap: nothing after the last match
        EXPECT_EQ(m_arrMessages, NONE_LEFT);
        Click(dlg, IDC_FIND_NEXT); // then from the top
        EXPECT_EQ(Selection(), Sel({0, 0}, {3, 0}));
        Click(dlg, IDCANCEL);
    });
    // The dialog was closed with Cancel, and the texts are stored all the same.
    EXPECT_EQ(GetProfileString("Editor\\Replace", "FindWhat"), "abc");
    EXPECT_EQ(GetProfileString("Editor\\Replace", "ReplaceWith"), "Z");
}

TEST_F(ReplaceDialogTest, ReplaceAllOverTheWholeFileGoesFromTheCaretToTheEnd)
{
    Load("abc abc\nabc\nx abc");
    Select({5, 0}, {5, 0});
    PressWithDialog("Ctrl+H", [this](QDialog& dlg) {
        TypeInto(dlg, IDC_FIND_WHAT, "abc");
        TypeInto(dlg, IDC_REPLACE_WITH, "-");
        Click(dlg, IDC_REPLACE_ALL);
        EXPECT_EQ(Text(), "abc abc\n-\nx -");
        EXPECT_EQ(m_arrMessages, NONE_LEFT);
        Click(dlg, IDC_REPLACE_ALL); // after the message, from the top
        EXPECT_EQ(Text(), "- -\n-\nx -");
        Click(dlg, IDCANCEL);
    });
    // Each run ends with the message that nothing more is found, even when it has replaced
    // something.
    EXPECT_EQ(m_arrMessages.size(), 2u);
}

TEST_F(ReplaceDialogTest, ReplaceAllInASelectionFollowsItsEndAndSelectsTheResult)
{
    Load("abc abc abc abc\nabc");
    Select({0, 0}, {11, 0});
    PressWithDialog("Ctrl+H", [this](QDialog& dlg) {
        // Opening with text selected on one line chooses the selection scope by itself.
        EXPECT_TRUE(Button(dlg, IDC_SCOPE_SELECTION)->isChecked());
        TypeInto(dlg, IDC_FIND_WHAT, "abc");
        TypeInto(dlg, IDC_REPLACE_WITH, "12345");
        Click(dlg, IDC_REPLACE_ALL);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(Text(), "12345 12345 12345 abc\nabc");
    // Each of the three replacements adds two characters, so the end moves from 11 to 17. If the
    // end stayed at 11, the third match would fall outside it.
    EXPECT_EQ(Selection(), Sel({0, 0}, {17, 0}));
    EXPECT_EQ(m_arrMessages, NONE_LEFT);
}

// The selection the dialog opened with comes back on close, its ends moved
// across every replacement: an end inside a replaced match goes to the
// replacement's start, an end at a match's end to the replacement's end.
TEST_F(ReplaceDialogTest, TheSelectionItOpenedWithFollowsTheReplacements)
{
    struct Case {
        const char* what;
        const char* text;
        Sel selected;
        const char* replacement;
        UINT button;
        const char* replaced;
        Sel after;
    };
    // In the first two cases the end, 9, is inside the match at 8-11. That match is replaced
    // because it starts in the selection, and the end goes to the replacement's start: 12 after
    // two of five characters and two blanks, 4 after two of one. In the fourth case the match at 0
    // is before the selection and stays.
    const Case cases[] = {
        {"longer, ending inside the last match", "abc abc abc", {{0, 0}, {9, 0}}, "xxxxx", IDC_REPLACE_ALL,
         "xxxxx xxxxx xxxxx", {{0, 0}, {12, 0}}},
        {"shorter, ending inside the last match", "abc abc abc", {{0, 0}, {9, 0}}, "-", IDC_REPLACE_ALL, "- - -",
         {{0, 0}, {4, 0}}},
        {"ending at the end of the last match", "abc abc abc abc", {{0, 0}, {11, 0}}, "12345", IDC_REPLACE_ALL,
         "12345 12345 12345 abc", {{0, 0}, {17, 0}}},
        {"starting after a replacement on its line", "abc abc abc\nabc", {{4, 0}, {1, 1}}, "x", IDC_REPLACE_ALL,
         "abc x x\nx", {{4, 0}, {0, 1}}},
        {"the first Replace only finds", "abc abc", {{0, 0}, {7, 0}}, "x", IDC_REPLACE, "abc abc", {{0, 0}, {7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        Select(c.selected.first, c.selected.second);
        PressWithDialog("Ctrl+H", [&c](QDialog& dlg) {
            TypeInto(dlg, IDC_FIND_WHAT, "abc");
            TypeInto(dlg, IDC_REPLACE_WITH, c.replacement);
            Click(dlg, c.button);
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(Text(), c.replaced);
        // Read only after the dialog has closed, since while it is open the view's selection shows
        // the match.
        EXPECT_EQ(Selection(), c.after);
    }
}

// One Ctrl+Z gives back exactly the text before the last replacement, never
// a text half replaced.
TEST_F(ReplaceDialogTest, EachReplacementIsOneUndoStep)
{
    // The buttons are pressed in order within one dialog, and afterUndos holds one text for each
    // replacement made.
    struct Case {
        const char* what;
        const char* text;
        const char* pattern;
        const char* replacement;
        std::vector<UINT> buttons;
        const char* replaced;
        std::vector<const char*> afterUndos; // the text after each Ctrl+Z, the last the original
    };
    // Undo goes backwards from the last match, so four matches take four presses of Ctrl+Z. In the
    // second case three clicks make only two steps, because the first click just finds.
    const Case cases[] = {
        {"replace all, undone one replacement at a time", "<price>1</price>\n<price>2</price>", "price", "cost",
         {IDC_REPLACE_ALL},
         "<cost>1</cost>\n<cost>2</cost>",
         {"<cost>1</cost>\n<cost>2</price>", "<cost>1</cost>\n<price>2</price>", "<cost>1</price>\n<price>2</price>",
          "<price>1</price>\n<price>2</price>"}},
        {"the Replace button", "ab ab", "ab", "xyz", {IDC_REPLACE, IDC_REPLACE, IDC_REPLACE}, "xyz xyz",
         {"xyz ab", "ab ab"}},
        {"a replacement by nothing", "a-b-c", "-", "", {IDC_REPLACE_ALL}, "abc", {"ab-c", "a-b-c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        PressWithDialog("Ctrl+H", [&c](QDialog& dlg) {
            TypeInto(dlg, IDC_FIND_WHAT, c.pattern);
            TypeInto(dlg, IDC_REPLACE_WITH, c.replacement);
            for (UINT nID : c.buttons)
                Click(dlg, nID);
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(Text(), c.replaced);
        for (const char* pszText : c.afterUndos) {
            EXPECT_EQ(UndoText(), "&Undo Replace\tCtrl+Z");
            Press("Ctrl+Z");
            EXPECT_EQ(Text(), pszText);
        }
        // Nothing else is on the undo list, so finding a match adds no step.
        EXPECT_FALSE(m_buffer.HasUndo());
    }
}

TEST_F(ReplaceDialogTest, AReplacementHoldingThePatternIsNotMatchedAgain)
{
    Load("ab ab\nab");
    PressWithDialog("Ctrl+H", [](QDialog& dlg) {
        TypeInto(dlg, IDC_FIND_WHAT, "ab");
        TypeInto(dlg, IDC_REPLACE_WITH, "abab");
        Click(dlg, IDC_REPLACE_ALL);
        Click(dlg, IDCANCEL);
    });
    // The search goes on after the inserted text. Starting inside it would find the pattern again
    // in each replacement and never come to an end.
    EXPECT_EQ(Text(), "abab abab\nabab");
    // With no selection to bring back, the last replacement stays selected.
    EXPECT_EQ(Selection(), Sel({0, 1}, {4, 1}));
}

TEST_F(ReplaceDialogTest, FindNextFindsOverlappingMatches)
{
    Load("aaaa");
    PressWithDialog("Ctrl+H", [this](QDialog& dlg) {
        TypeInto(dlg, IDC_FIND_WHAT, "aa");
        // Each search starts one character after the last match's start, which gives 0, 1 and 2.
        // Starting at the match's end would miss the one at 1.
        for (int x : {0, 1, 2}) {
            Click(dlg, IDC_FIND_NEXT);
            EXPECT_EQ(Selection(), Sel({x, 0}, {x + 2, 0}));
        }
        Click(dlg, IDCANCEL);
    });
}

TEST_F(ReplaceDialogTest, CancelStoresTheSettingsAsTheyWere)
{
    Load("abc");
    PressWithDialog("Ctrl+H", [](QDialog& dlg) {
        TypeInto(dlg, IDC_FIND_WHAT, "b");
        TypeInto(dlg, IDC_REPLACE_WITH, "c");
        // The fixture clears the stored settings, so both boxes start unchecked and one click
        // turns each on.
        Click(dlg, IDC_MATCH_CASE);
        Click(dlg, IDC_WHOLE_WORD);
        // Escape closes the dialog as Cancel does.
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(GetProfileInt("Editor\\Replace", "MatchCase", 0), 1);
    EXPECT_EQ(GetProfileInt("Editor\\Replace", "WholeWord", 0), 1);
    EXPECT_EQ(GetProfileString("Editor\\Replace", "FindWhat"), "b");
    EXPECT_EQ(GetProfileString("Editor\\Replace", "ReplaceWith"), "c");
    EXPECT_EQ(Text(), "abc");
    // A second dialog has to read back what the first one stored.
    PressWithDialog("Ctrl+H", [](QDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_REPLACE_WITH)->text(), "c");
        EXPECT_TRUE(Button(dlg, IDC_WHOLE_WORD)->isChecked());
        Click(dlg, IDCANCEL);
    });
}

TEST_F(ReplaceDialogTest, CancelStopsReplaceAllBeforeTheNextReplacement)
{
    std::string strText;
    // Five matches on each of 40000 lines make 200000 replacements, enough for the run to be still
    // going when the Cancel is served.
    for (int i = 0; i < 40000; ++i)
        strText += i ? "\nab ab ab ab ab" : "ab ab ab ab ab";
    Load(strText.c_str());
    PressWithDialog("Ctrl+H", [](QDialog& dlg) {
        TypeInto(dlg, IDC_FIND_WHAT, "ab");
        TypeInto(dlg, IDC_REPLACE_WITH, "c");
        // Served by the first turn the loop gives the event loop.
        QTimer::singleShot(0, &dlg, [&dlg] { Click(dlg, IDCANCEL); });
        Click(dlg, IDC_REPLACE_ALL);
    });
    // A cancelled run ends without the message that nothing more is found.
    EXPECT_TRUE(m_arrMessages.empty());
    // The replacements made before the Cancel stay, and the last line shows that the run did not
    // get to the end.
    EXPECT_EQ(m_buffer.LineChars(0)[0], 'c');
    EXPECT_EQ(std::string(m_buffer.LineChars(39999), 2), "ab");
}

// With Regular expression the replacement takes the match's groups; each
// replacement is still one undo step, and the option is remembered.
TEST_F(ReplaceDialogTest, ARegularExpressionReplacesWithItsGroups)
{
    Load("<price>10</price>\n<price>7</price>");
    PressWithDialog("Ctrl+H", [](QDialog& dlg) {
        Click(dlg, IDC_REGULAR_EXPRESSION);
        // The group is the optional slash, so one pattern takes both tags: $1 is empty in an
        // opening tag and a slash in a closing one.
        TypeInto(dlg, IDC_FIND_WHAT, "<(/?)price>");
        TypeInto(dlg, IDC_REPLACE_WITH, "<$1cost>");
        Click(dlg, IDC_REPLACE_ALL);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(Text(), "<cost>10</cost>\n<cost>7</cost>");
    EXPECT_EQ(m_arrMessages, std::vector<std::string>{"Cannot find string\"<(/?)price>\""});
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), "<cost>10</cost>\n<cost>7</price>");
    EXPECT_EQ(GetProfileInt("Editor\\Replace", "RegularExpression", 0), 1);
    PressWithDialog("Ctrl+H", [](QDialog& dlg) {
        EXPECT_TRUE(Button(dlg, IDC_REGULAR_EXPRESSION)->isChecked());
        Click(dlg, IDCANCEL);
    });
}

// An expression that does not compile is reported with PCRE2's reason and
// its offset, and nothing is searched or replaced.
TEST_F(ReplaceDialogTest, AnInvalidExpressionIsReportedAndNothingChanges)
{
    // The text holds the pattern letter for letter, so a search that fell back to plain text would
    // change it and fail the test.
    Load("a(b a(b");
    Select({0, 0}, {0, 0});
    PressWithDialog("Ctrl+H", [this](QDialog& dlg) {
        Click(dlg, IDC_REGULAR_EXPRESSION);
        TypeInto(dlg, IDC_FIND_WHAT, "a(b");
        TypeInto(dlg, IDC_REPLACE_WITH, "x");
        Click(dlg, IDC_REPLACE_ALL);
        // The error leaves the dialog open, so the script still has to close it.
        EXPECT_TRUE(dlg.isVisible());
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(m_arrMessages,
              std::vector<std::string>{"The regular expression is not valid: missing closing parenthesis at offset 3."});
    EXPECT_EQ(Text(), "a(b a(b");
    EXPECT_EQ(Selection(), Sel({0, 0}, {0, 0}));
}

TEST_F(ReplaceDialogTest, AReadOnlyTextCannotBeReplaced)
{
    Load("abc");
    m_buffer.SetReadOnlyFlag(true);
    EXPECT_FALSE(Update(ID_EDIT_REPLACE).IsEnabled());
    // No script is needed because the key must open nothing. A dialog that did open would be
    // counted and reported as left open.
    PressWithDialog("Ctrl+H", nullptr);
    EXPECT_EQ(m_nDialogs, 0);
}

} // namespace
