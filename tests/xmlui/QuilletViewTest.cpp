/*
 * Checks a view attached to a document: it shows the document's own buffer, keeps both scroll bars
 * on, takes its cell width from a fixed-pitch font and colours XML when a line is scanned. The
 * text goes into the buffer before OnInitialUpdate.
 */
#include "textbuffer/TextBufferDefs.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CQuilletView.h"

#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(QuilletView, ShowsTheDocumentsTextInItsFontWithXmlColours)
{
    CQuilletDoc doc;
    // Declared after the document, so the view is destroyed first.
    auto pView = std::make_unique<CQuilletView>();
    doc.AddView(pView.get());
    auto* pArea = static_cast<QAbstractScrollArea*>(pView->GetWidget());
    doc.TextBuffer().CreateEmpty(LINEEND_CRLF);
    int nLine, nChar;
    doc.TextBuffer().InsertNoUndo(nullptr, 0, 0, "<a href=\"x\">\r\ntext", nLine, nChar);
    pView->OnInitialUpdate();

    EXPECT_EQ(pView->GetBuffer(), &doc.TextBuffer());
    EXPECT_EQ(pView->LineCount(), 2);
    EXPECT_EQ(pArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // "Courier" at the default size: a fixed-pitch face whose X sets the cell.
    const QFont& font = pView->FontVariant(false, false)->Font();
    EXPECT_TRUE(QFontInfo(font).fixedPitch());
    EXPECT_EQ(pView->CellWidth(), QFontMetrics(font).horizontalAdvance(QLatin1Char('X')));

    CColourRuns runs;
    runs.Reset(pView->LineLength(0));
    pView->ScanLine(0, 0, &runs);
    // The last run starting at or before the position decides the colour, so a later run at the
    // same position wins. Position 8 is the opening quote of the value.
    const auto colourAt = [&](int nChar) {
        int nColour = CI_TEXT;
        for (int r = 0; r < runs.Count() && runs[r].nCharPos <= nChar; ++r)
            nColour = runs[r].nColourIndex;
        return nColour;
    };
    EXPECT_EQ(colourAt(0), CI_TAG);
    EXPECT_EQ(colourAt(3), CI_KEYWORD); // href
    EXPECT_EQ(colourAt(8), CI_STRING);
}

} // namespace
