/*
 * Exercises the pass that re-indents a parsed document line by line, through its progress dialog
 * or directly. A test sets the text, parses it to fill the line depth map, presses Start, and
 * reads the lines back once the click returns. To look into a running pass, a test attaches a view
 * to the buffer or hands the pass a step function. The indent settings live in the profile,
 * outside the fixture, so the fixture removes them when it goes.
 */
#include "align/CAlignPass.h"
#include "align/CAlignProgress.h"
#include "base/CPumpSlice.h"
#include "framework/Profile.h"
#include "res/ResourceIds.h"
#include "xml/ParsedDocFixture.h"

#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A line end goes before each line but the first, so a list of lines comes back from the buffer
// with no empty last line added.
std::string Joined(const Lines& arrLines)
{
    std::string str;
    for (size_t i = 0; i < arrLines.size(); ++i)
        str += (i ? "\n" : "") + arrLines[i];
    return str;
}

// Calls back after every change of the text, with the first changed line.
class CEditWatcher : public ITextBufferView {
public:
    explicit CEditWatcher(std::function<void(int)> fnChanged) : m_fnChanged(std::move(fnChanged)) {}
    // Runs while the pass is still busy with the line, which lets a test read the bar, change a
    // setting or queue a click at a known point.
    void OnBufferChanged(ITextBufferView*, const CEditHint*, uint32_t, int nLine) override { m_fnChanged(nLine); }
    void OnEditAction(int, const char*) override {}

private:
    std::function<void(int)> m_fnChanged;
};

class AlignPassTest : public ::testing::Test {
protected:
    ~AlignPassTest() override
    {
        RemoveProfileEntry("Indent", "Symbol");
        RemoveProfileEntry("Indent", "Spaces");
    }

    void SetLines(const Lines& arrLines) { SetText(m_doc, Joined(arrLines)); }
    // An element "a" holding nChildren lines of pszChild, parsed.
    void SetParsedChildren(int nChildren, const char* pszChild)
    {
        Lines arrLines{"<a>"};
        arrLines.insert(arrLines.end(), nChildren, pszChild);
        arrLines.push_back("</a>");
        SetLines(arrLines);
        ASSERT_TRUE(m_doc.ParseDocument());
    }

    Lines GetLines() const
    {
        Lines arrLines;
        for (int i = 0; i < m_doc.TextBuffer().LineCount(); ++i)
            arrLines.emplace_back(m_doc.TextBuffer().LineChars(i), m_doc.TextBuffer().LineLength(i));
        return arrLines;
    }

    // Presses Start in a shown progress dialog; the pass runs inside the click.
    void PressStart()
    {
        m_pDialog->show();
        QTest::mouseClick(m_pDialog->findChild<QPushButton*>(QString::number(IDC_ALIGN_START)), Qt::LeftButton);
    }

    QProgressBar* Bar() const { return m_pDialog->findChild<QProgressBar*>(QString::number(IDC_ALIGN_PROGRESS)); }

    CQuilletDoc m_doc;
    // Declared after m_doc, so it is destroyed first, while the document it points to still
    // exists.
    std::unique_ptr<CAlignProgress> m_pDialog = std::make_unique<CAlignProgress>(&m_doc, nullptr);
};

// The last tag on a line gives its depth. In the case that says so, "<a><b>" ends with b at depth
// 2 and gets two tabs, "</b></a>" ends with a and gets one, and "<c/><d><e/>" ends with e inside d
// and gets two. A line of blanks becomes empty, not a bare indent.
TEST_F(AlignPassTest, LinesAreReindentedByTheirElementDepth)
{
    const struct {
        const char* pszWhat;
        int nSymbol;
        int nSpaces;
        Lines arrIn;
        Lines arrOut;
    } cases[] = {
        {"tabs; lines without a tag take the depth of the next tag below", 0, 4,
         {"<?xml version=\"1.0\"?>", "<root>", "  <child>", "text", "</child>", "    </root>"},
         {"<?xml version=\"1.0\"?>", "<root>", "\t<child>", "\ttext", "\t</child>", "</root>"}},
        {"two spaces a level", 1, 2,
         {"<a>", "<b>", "<c>", "<d/>", "</c>", "</b>", "</a>"},
         {"<a>", "  <b>", "    <c>", "      <d/>", "    </c>", "  </b>", "</a>"}},
        {"any symbol but 0 means spaces", 7, 3, {"<a>", "\t<b/>", "</a>"}, {"<a>", "   <b/>", "</a>"}},
        {"no spaces: edges stripped, nothing added", 1, 0,
         {"<a>", " \t<b>  ", "   x\t", "</b>", "</a>"}, {"<a>", "<b>", "x", "</b>", "</a>"}},
        {"negative spaces", 1, -2, {"<a>", "  <b/>", "</a>"}, {"<a>", "<b/>", "</a>"}},
        {"blank lines end up empty", 0, 4, {"<a>", " \t \t", "", "</a>"}, {"<a>", "", "", "</a>"}},
        {"inner whitespace stays", 0, 4,
         {"<a>", "<b>", "    abc  \t", "</b>", "</a>"}, {"<a>", "\t<b>", "\tabc", "\t</b>", "</a>"}},
        {"0xA0 is not whitespace", 0, 4,
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<a>", "<b>", "\xa0x\xa0", "</b>", "</a>"},
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<a>", "\t<b>", "\t\xa0x\xa0", "\t</b>", "</a>"}},
        {"long runs of blanks", 1, 1,
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<a>", "\t \t \t \t \t \t \t \t x", "        \xa0y",
          "\t\t\t\t\t\t\t\t\t\t", "       \t<b/>\t \t \t \t ", "</a>"},
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<a>", " x", " \xa0y", "", " <b/>", "</a>"}},
        {"the last tag of a line decides", 0, 4,
         {"<root>", "<a><b>", "</b></a>", "<c/><d><e/>", "</d>", "</root>"},
         {"<root>", "\t\t<a><b>", "\t</b></a>", "\t\t<c/><d><e/>", "\t</d>", "</root>"}},
        {"a comment after the document element", 0, 4, {"<a>", "<b/>", "</a>", "  <!-- end -->"},
         {"<a>", "\t<b/>", "</a>", "<!-- end -->"}},
        {"already aligned", 0, 4, {"<a>", "\t<b/>", "</a>"}, {"<a>", "\t<b/>", "</a>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        WriteProfileInt("Indent", "Symbol", c.nSymbol);
        WriteProfileInt("Indent", "Spaces", c.nSpaces);
        SetLines(c.arrIn);
        ASSERT_TRUE(m_doc.ParseDocument());
        // Cleared so that the flag checked below can come only from the pass, which sets it even
        // where the text was already aligned.
        m_doc.SetModifiedFlag(false);
        m_pDialog = std::make_unique<CAlignProgress>(&m_doc, nullptr);
        PressStart();
        EXPECT_EQ(GetLines(), c.arrOut);
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_FALSE(m_doc.TextBuffer().HasUndo());
    }
}

// Entries the map keeps from a longer text of an earlier parse are not read.
TEST_F(AlignPassTest, LinesPastTheLastEntryGetDepthZero)
{
    SetLines({"<a>", "<b>", "<c>", "x", "</c>", "</b>", "</a>"});
    ASSERT_TRUE(m_doc.ParseDocument());
    // No parse follows, so the map still holds the depths of the seven lines above. The comment
    // lands where "<c>" stood and takes its depth of 2. "y" stands where "x" did, a line without a
    // tag; the next entry, 2 for "</c>", lies beyond the end of the new text, so "y" gets no tabs.
    SetLines({"<a>", "<b>", "<!-- c -->", "y"});
    PressStart();
    EXPECT_EQ(GetLines(), Lines({"<a>", "\t<b>", "\t\t<!-- c -->", "y"}));
}

TEST_F(AlignPassTest, ACancelClickDispatchedBeforeLine25StopsThePassThere)
{
    SetParsedChildren(40, "      <b/>");
    QPushButton* pCancel = m_pDialog->findChild<QPushButton*>(QString::number(IDC_CANCEL));
    bool bPosted = false;
    CEditWatcher watcher([&](int nLine) {
        if (nLine != 24 || bPosted)
            return;
        bPosted = true;
        const QPointF pt(pCancel->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(pCancel, new QMouseEvent(type, pt, pCancel->mapToGlobal(pt), Qt::LeftButton,
                                                                 Qt::LeftButton, Qt::NoModifier));
        // The pass handles waiting events once a slice has passed.
        std::this_thread::sleep_for(CPumpSlice::kSlice + std::chrono::milliseconds(5));
    });
    m_doc.TextBuffer().AttachView(&watcher);
    PressStart();
    // The watcher is a local and the buffer outlives it, so it has to be detached before the test
    // returns.
    m_doc.TextBuffer().DetachView(&watcher);

    Lines arrOut = GetLines();
    EXPECT_EQ(arrOut[24], "\t<b/>");
    EXPECT_EQ(arrOut[25], "      <b/>");
    EXPECT_EQ(arrOut[40], "      <b/>");
    EXPECT_FALSE(m_doc.TextBuffer().HasUndo());
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
}

TEST_F(AlignPassTest, TheBarShowsEveryTenthLineAndTheLast)
{
    SetParsedChildren(23, "<b/>");
    EXPECT_EQ(Bar()->maximum(), 100);
    EXPECT_EQ(Bar()->value(), 0);
    std::vector<int> arrShown;
    int nLastLine = -1;
    CEditWatcher watcher([&](int nLine) {
        // A line may report several changes; only the first is recorded, which shows the bar as it
        // stood when the line's turn came.
        if (nLine != nLastLine)
            arrShown.push_back(Bar()->value());
        nLastLine = nLine;
    });
    m_doc.TextBuffer().AttachView(&watcher);
    PressStart();
    m_doc.TextBuffer().DetachView(&watcher);

    EXPECT_EQ(Bar()->minimum(), 0);
    EXPECT_EQ(Bar()->maximum(), 25);
    // Of the 25 lines, 0 to 9 see the bar at 0, 10 to 19 at 10, 20 to 23 at 20, and the last, 24,
    // at 24. So the bar moves before the line is changed, and every line reports a change, even
    // "<a>", whose text stays the same.
    std::vector<int> arrExpected(10, 0);
    arrExpected.insert(arrExpected.end(), 10, 10);
    arrExpected.insert(arrExpected.end(), 4, 20);
    arrExpected.push_back(24);
    EXPECT_EQ(arrShown, arrExpected);
}

TEST_F(AlignPassTest, ASettingChangedDuringThePassAppliesFromTheNextLine)
{
    WriteProfileInt("Indent", "Symbol", 0);
    SetLines({"<a>", "<b/>", "<b/>", "<b/>", "</a>"});
    ASSERT_TRUE(m_doc.ParseDocument());
    CEditWatcher watcher([](int nLine) {
        if (nLine == 1)
            WriteProfileInt("Indent", "Symbol", 1);
    });
    m_doc.TextBuffer().AttachView(&watcher);
    PressStart();
    m_doc.TextBuffer().DetachView(&watcher);
    EXPECT_EQ(GetLines(), Lines({"<a>", "\t<b/>", "    <b/>", "    <b/>", "</a>"}));
}

// The pass needs no dialog: whoever drives it sees each line before it is
// re-indented and may stop there.
TEST_F(AlignPassTest, ThePassStopsBeforeTheLineItsStepRefuses)
{
    WriteProfileInt("Indent", "Symbol", 0);
    SetLines({"<a>", "<b/>", "<b/>", "<b/>", "</a>"});
    ASSERT_TRUE(m_doc.ParseDocument());
    std::vector<int> arrSeen;
    CAlignPass pass(m_doc.TextBuffer(), m_doc.LineDepthMap(), nullptr);
    EXPECT_FALSE(pass.Run([&arrSeen](int nLine, int nLines) {
        arrSeen.push_back(nLine);
        return nLine < 2 && nLines == 5;
    }));
    EXPECT_EQ(arrSeen, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(GetLines(), Lines({"<a>", "\t<b/>", "<b/>", "<b/>", "</a>"}));
    EXPECT_TRUE(CAlignPass(m_doc.TextBuffer(), m_doc.LineDepthMap(), nullptr).Run([](int, int) { return true; }));
    EXPECT_EQ(GetLines(), Lines({"<a>", "\t<b/>", "\t<b/>", "\t<b/>", "</a>"}));
}

} // namespace
