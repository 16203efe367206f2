/*
 * Prints through the editor's own commands into PDF files and reads words and positions back, so
 * page breaks, footers, margins and wrapping are checked on the finished output. A test sets
 * m_pfnDialog before it runs a command; the hook held by the fixture hands each dialog to that
 * handler and collects messages in m_arrMessages. Print does both steps for a print job and
 * returns the path that the Pdf functions then read. Margins and the preview mode are kept in
 * profile entries, which the constructor removes so that a test starts from the defaults.
 */
#include "AppFixture.h"
#include "PdfReader.h"

#include "framework/CCmdUI.h"
#include "framework/Profile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so a 10 mm margin is about 28.35 points.
constexpr double POINTS_PER_MM = 72.0 / 25.4;

// Lets text be compared whatever spaces and line breaks the extraction puts between words: "Page
// 1/1" becomes "Page1/1". The cast is needed because isspace is undefined for negative values,
// which UTF-8 bytes can be in a signed char.
std::string WithoutBlanks(const std::string& str)
{
    std::string strOut;
    std::copy_if(str.begin(), str.end(), std::back_inserter(strOut), [](char ch) { return !std::isspace(static_cast<unsigned char>(ch)); });
    return strOut;
}

// "line0" to "line<nCount - 1>", one a line.
std::string Lines(int nCount)
{
    std::string strText;
    // The break goes before each line but the first, so the text has no empty last line that would
    // upset the page counts.
    for (int i = 0; i < nCount; ++i)
        strText += (i ? "\nline" : "line") + std::to_string(i);
    return strText;
}

// Prints the open document through the real commands, the dialogs being
// answered here as a user would answer them.
class PrintTest : public AppTest {
protected:
    // The hook looks at m_pfnDialog when a dialog opens, so a test can change the handler at any
    // time. With none set the dialog is rejected at once instead of waiting for a user.
    PrintTest()
        : m_dialogs({[this](const std::string& strText, UINT) {
                         m_arrMessages.push_back(strText);
                         return IDOK;
                     },
                     nullptr, [this](QDialog& dlg) { return m_pfnDialog ? m_pfnDialog(dlg) : int(QDialog::Rejected); },
                     nullptr})
    {
        for (const char* psz : {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin"})
            RemoveProfileEntry("Editor\\PageSetup", psz);
        RemoveProfileEntry("Settings", "PreviewPages");
    }

    // Starts the program on the first call only, as some tests open several texts in turn. It
    // returns void because ASSERT_NE needs that; a failure leaves this helper, not the calling
    // test.
    void Open(const std::string& strText)
    {
        WriteFile(Path("doc.xml"), strText);
        if (!m_pApp)
            Start();
        ASSERT_NE(m_pApp->OpenDocumentFile(Path("doc.xml")), nullptr);
    }

    // Chooses a PDF file (and pages nFrom to nTo) in the Print dialog.
    void AnswerPrintDialog(const std::string& strPdf, int nFrom = 0, int nTo = 0)
    {
        // The arguments are captured by value because the handler runs after this function has
        // returned. It stays in place for later dialogs until another is set.
        m_pfnDialog = [this, strPdf, nFrom, nTo](QDialog& dlg) {
            auto* pDialog = qobject_cast<QPrintDialog*>(&dlg);
            if (!pDialog)
                return int(QDialog::Rejected);
            ++m_nPrintDialogs;
            QPrinter* pPrinter = pDialog->printer();
            pPrinter->setOutputFormat(QPrinter::PdfFormat);
            pPrinter->setOutputFileName(QString::fromStdString(strPdf));
            // Page numbers count from 1, so the default nFrom of 0 means the whole document.
            pPrinter->setPrintRange(nFrom > 0 ? QPrinter::PageRange : QPrinter::AllPages);
            pPrinter->setFromTo(nFrom, nTo);
            return int(QDialog::Accepted);
        };
    }

    std::string Print(const char* pszName, int nFrom = 0, int nTo = 0)
    {
        const std::string strPdf = Path(pszName);
        AnswerPrintDialog(strPdf, nFrom, nTo);
        // True says that the command was handled, not that a file was written: a job with an
        // unwritable path passes here too and shows itself by a message.
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_PRINT));
        return strPdf;
    }

    std::function<int(QDialog&)> m_pfnDialog;
    int m_nPrintDialogs = 0;

private:
    // Declared last and so destroyed first, before the m_pfnDialog its hook reads.
    CPromptHookScope m_dialogs;
};

TEST_F(PrintTest, EmptyTextPrintsOnePageHoldingOnlyTheFooter)
{
    Start();
    const std::string strPdf = Print("empty.pdf");
    EXPECT_EQ(PdfPageCount(strPdf), 1);
    EXPECT_EQ(WithoutBlanks(PdfText(strPdf)), "Page1/1");
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(PrintTest, FootersCountThePagesAndStayBelowTheText)
{
    // How many lines a page takes, from a text longer than a page.
    Open(Lines(1000));
    const PdfLayout first = PdfWords(Print("long.pdf"));
    int nPerPage = 0;
    // rfind with position 0 matches only at the start of a word, so the footer's words are not
    // counted.
    for (const PdfWord& word : first.Page(1))
        nPerPage += word.strText.rfind("line", 0) == 0;
    ASSERT_GT(nPerPage, 20);

    // Exactly three pages full.
    Open(Lines(3 * nPerPage));
    const std::string strPdf = Print("three.pdf");
    ASSERT_EQ(PdfPageCount(strPdf), 3);
    const PdfLayout layout = PdfWords(strPdf);
    for (int nPage = 1; nPage <= 3; ++nPage) {
        SCOPED_TRACE(nPage);
        const std::string strText = PdfText(strPdf, nPage);
        EXPECT_NE(strText.find("Page " + std::to_string(nPage) + "/3"), std::string::npos);
        // Lines are numbered from 0: with 50 to a page, page 2 ends with line99.
        EXPECT_NE(strText.find("line" + std::to_string(nPage * nPerPage - 1)), std::string::npos);
        // y grows downwards, so the lowest text edge is the greatest yMax. Without a footer 1e9
        // would let the comparison pass; the search for "Page" above covers that case.
        double yTextBottom = 0;
        double yFooterTop = 1e9;
        for (const PdfWord& word : layout.Page(nPage)) {
            if (word.strText == "Page")
                yFooterTop = word.yMin;
            else if (word.strText.rfind("line", 0) == 0)
                yTextBottom = std::max(yTextBottom, word.yMax);
        }
        EXPECT_LE(yTextBottom, yFooterTop);
    }

    // One line more starts a fourth page.
    Open(Lines(3 * nPerPage + 1));
    const std::string strMore = Print("four.pdf");
    EXPECT_EQ(PdfPageCount(strMore), 4);
    // With 50 lines to a page the text has 151 lines, and page 4 reads "line150Page4/4".
    EXPECT_EQ(WithoutBlanks(PdfText(strMore, 4)), "line" + std::to_string(3 * nPerPage) + "Page4/4");
}

TEST_F(PrintTest, LongLinesWrapInsideTheMarginsAndKeepEveryCharacter)
{
    std::string strWords;
    for (int i = 0; strWords.size() < 400; ++i)
        strWords += "word" + std::to_string(i) + " ";
    // No blank to break at, so this line has to be wrapped inside a word.
    const std::string strUnbroken(600, 'k');
    const std::string strUtf8 = "na\xC3\xAF" "ve \xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"; // naïve русский
    Open("before\n" + strWords + "\n" + strUnbroken + "\n" + strUtf8 + "\nafter");
    const std::string strPdf = Print("wrap.pdf");

    EXPECT_EQ(PdfPageCount(strPdf), 1);
    const std::string strText = WithoutBlanks(PdfText(strPdf));
    // Wrapping adds line breaks to the extracted text; with blanks removed on both sides, a
    // character lost, added or moved at a wrap still shows.
    EXPECT_NE(strText.find(WithoutBlanks(strWords) + strUnbroken + WithoutBlanks(strUtf8) + "after"), std::string::npos);
    const PdfLayout layout = PdfWords(strPdf);
    // The right margin is the default 10 mm; the half point below allows for rounding.
    const double xRight = layout.dPageWidth - 10 * POINTS_PER_MM;
    for (const PdfWord& word : layout.arrWords) {
        SCOPED_TRACE(word.strText);
        EXPECT_LE(word.xMax, xRight + 0.5);
    }
    // Both long lines take more than one row.
    const PdfWord* pBefore = layout.Find("before");
    const PdfWord* pFirstWord = layout.Find("word0");
    const PdfWord* pAfter = layout.Find("after");
    ASSERT_TRUE(pBefore && pFirstWord && pAfter);
    const double dRow = pFirstWord->yMin - pBefore->yMin;
    EXPECT_GT(dRow, 0);
    // If each line took one row, "after" would stand 4 rows below "before". Two rows for each long
    // line make it 6, and 5.5 leaves room for rounding.
    EXPECT_GT(pAfter->yMin - pBefore->yMin, 5.5 * dRow);
}

TEST_F(PrintTest, MarginsFromTheSettingsMoveTheText)
{
    Open("\tTab\n    Spaces\nX");
    const PdfLayout plain = PdfWords(Print("plain.pdf"));
    const PdfWord* pTab = plain.Find("Tab");
    const PdfWord* pSpaces = plain.Find("Spaces");
    const PdfWord* pX = plain.Find("X");
    ASSERT_TRUE(pTab && pSpaces && pX);
    EXPECT_NEAR(pTab->xMin, pSpaces->xMin, 0.1); // a tab stops at the fourth column
    EXPECT_GT(pTab->xMin, pX->xMin + 1);
    EXPECT_NEAR(pX->xMin, 10 * POINTS_PER_MM, 0.5);

    // Margins are stored in hundredths of a millimetre: 2500 is 25 mm, 15 more than the default,
    // and the top margin of 3000 is 20 mm more. The next print has to pick them up without the
    // document being reopened.
    WriteProfileInt("Editor\\PageSetup", "LeftMargin", 2500);
    WriteProfileInt("Editor\\PageSetup", "TopMargin", 3000);
    const PdfLayout moved = PdfWords(Print("moved.pdf"));
    const PdfWord* pMovedX = moved.Find("X");
    const PdfWord* pMovedTab = moved.Find("Tab");
    ASSERT_TRUE(pMovedX && pMovedTab);
    EXPECT_NEAR(pMovedX->xMin - pX->xMin, 15 * POINTS_PER_MM, 0.5);
    EXPECT_NEAR(pMovedX->yMin - pX->yMin, 20 * POINTS_PER_MM, 0.5);
    EXPECT_NEAR(pMovedTab->yMin - pTab->yMin, 20 * POINTS_PER_MM, 0.5);
}

TEST_F(PrintTest, PageRangesPrintTheirPagesAndNothingPastTheLast)
{
    Open(Lines(1000));
    const std::string strPdf = Print("second.pdf", 2, 2);
    EXPECT_EQ(PdfPageCount(strPdf), 1);
    const std::string strText = PdfText(strPdf);
    // The PDF has a single page, but its footer keeps the number the page has in the whole
    // document.
    EXPECT_NE(strText.find("Page 2/"), std::string::npos);
    EXPECT_EQ(strText.find("line0\n"), std::string::npos);

    // Past the last page: the job ends with nothing printed.
    Open("one line");
    const std::string strPast = Print("past.pdf", 5, 6);
    EXPECT_EQ(WithoutBlanks(PdfText(strPast)), "");
    // PdfPageCount gives -1 for a file it cannot read, so no usable file and a single blank page
    // are both accepted.
    EXPECT_LE(PdfPageCount(strPast), 1);
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(PrintTest, LineTallerThanAPageGetsAPageOfItsOwn)
{
    std::string strHuge;
    // 20,000 words in one line, which wraps into far more rows than a page holds.
    while (strHuge.size() < 100000)
        strHuge += "tall ";
    Open("before\n" + strHuge + "\nafter");
    const std::string strPdf = Print("tall.pdf");
    // One page each for "before", the tall line and "after": the rows that do not fit are not
    // carried on to further pages.
    ASSERT_EQ(PdfPageCount(strPdf), 3);
    EXPECT_EQ(WithoutBlanks(PdfText(strPdf, 1)), "beforePage1/3");
    EXPECT_EQ(WithoutBlanks(PdfText(strPdf, 3)), "afterPage3/3");
}

TEST_F(PrintTest, UnwritablePdfPathIsReported)
{
    Start();
    const std::string strPdf = Path("missing-folder/out.pdf");
    // The folder is never created, so the output file cannot be opened. The message has to name
    // the full path and the system's reason.
    Print("missing-folder/out.pdf");
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_NE(m_arrMessages[0].find(strPdf), std::string::npos);
    EXPECT_NE(m_arrMessages[0].find("No such file or directory"), std::string::npos);
}

TEST_F(PrintTest, CtrlPOpensThePrintDialogAndEveryPrintCommandIsEnabled)
{
    Start();
    Activate();
    for (UINT nID : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PAGE_SETUP, ID_FILE_PRINT_SETUP}) {
        SCOPED_TRACE(nID);
        CCmdUI state(nID, CCmdUI::MENU_ITEM);
        state.DoUpdate(Frame());
        EXPECT_TRUE(state.IsEnabled());
    }
    // Has to be set before the key press, since the dialog opens and is answered while the key is
    // being delivered.
    AnswerPrintDialog(Path("key.pdf"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(m_nPrintDialogs, 1);
    EXPECT_EQ(PdfPageCount(Path("key.pdf")), 1);
}

TEST_F(PrintTest, PrintSetupChoicesStayForTheNextPrint)
{
    Start();
    m_pfnDialog = [](QDialog& dlg) {
        auto* pDialog = qobject_cast<QPrintDialog*>(&dlg);
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Print Setup");
        pDialog->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_PRINT_SETUP));
    // Print puts its own handler in place, which sets the output and page range but not the
    // orientation, so landscape can only come from the setup before.
    const PdfLayout layout = PdfWords(Print("landscape.pdf"));
    EXPECT_GT(layout.dPageWidth, layout.dPageHeight);
}

TEST_F(PrintTest, PageSetupStoresTheMarginsOnlyWhenConfirmed)
{
    Start();
    WriteProfileInt("Editor\\PageSetup", "TopMargin", 1500);
    // Rejecting comes first, while LeftMargin has no entry and reads as -1; after a confirmed
    // round 2500 would already be there.
    for (const bool bConfirm : {false, true}) {
        SCOPED_TRACE(bConfirm);
        double dShownTop = 0;
        bool bPaperLocked = false;
        m_pfnDialog = [&](QDialog& dlg) {
            // The timer fires inside the event loop of exec() below, when the dialog is open and
            // its fields are filled. As the timer's context, dlg also cancels it if it is
            // destroyed first.
            QTimer::singleShot(0, &dlg, [&] {
                auto* pLeft = dlg.findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"));
                dShownTop = dlg.findChild<QDoubleSpinBox*>(QStringLiteral("topMargin"))->value();
                bPaperLocked = !dlg.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))->isEnabled()
                    && !dlg.findChild<QWidget*>(QStringLiteral("landscape"))->isEnabled();
                pLeft->setValue(25);
                bConfirm ? dlg.accept() : dlg.reject();
            });
            return dlg.exec();
        };
        EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_PAGE_SETUP));
        EXPECT_DOUBLE_EQ(dShownTop, 15);
        EXPECT_TRUE(bPaperLocked);
        EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "LeftMargin", -1), bConfirm ? 2500 : -1);
        EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "TopMargin", -1), 1500);
    }
    // Confirming stores the untouched margins too: the right one had no entry and now holds the
    // default 10 mm.
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "RightMargin", -1), 1000);
}

TEST_F(PrintTest, PreviewShowsThePagesTwoAtATimeAndRemembersTheChoice)
{
    Open(Lines(1000));
    // The real print job gives the page count that the preview has to match.
    const int nPages = PdfPageCount(Print("all.pdf"));
    ASSERT_GT(nPages, 1);
    WriteProfileInt("Settings", "PreviewPages", 2);
    int nShown = 0;
    // Starts as a mode that the test does not expect, so the check below fails if the handler
    // never runs.
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::AllPagesView;
    m_pfnDialog = [&](QDialog& dlg) {
        dlg.show();
        auto* pPreview = dlg.findChild<QPrintPreviewWidget*>();
        nShown = pPreview->pageCount();
        mode = pPreview->viewMode();
        // Switches from two pages to one. The choice has to be stored when the preview closes,
        // even though the handler returns Rejected.
        dlg.findChild<QAction*>(QStringLiteral("singleModeAction"))->trigger(); // the user's choice
        dlg.close();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(Frame()->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(nShown, nPages);
    EXPECT_EQ(mode, QPrintPreviewWidget::FacingPagesView);
    EXPECT_EQ(GetProfileInt("Settings", "PreviewPages", 0), 1);
}

} // namespace
