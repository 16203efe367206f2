// The Align Document command: a parse first, and the pass only over a well-
// formed text.

#include "align/AlignCommands.h"

#include "align/CAlignProgress.h"
#include "align/CFormatPass.h"
#include "align/CMarkupGaps.h"
#include "align/CXmlPropertySheet.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"
#include "xml/CQuilletDoc.h"

namespace {

QWidget* MainWindow()
{
    return CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr;
}

void LayOut(CQuilletDoc& doc, CFormatPass::Layout layout, UINT nIDCaption)
{
    CMarkupGaps gaps(doc.TextBuffer());
    bool bCompleted = false;
    if (!doc.ParseAlong(&gaps, IDS_PARSING, bCompleted))
        return; // the parse has told why, unless the user abandoned it
    if (gaps.PositionsUnknown()) {
        AfxMessageBox(LoadResString(IDS_LAYOUT_ENCODING), MB_OK | MB_ICONERROR);
        return;
    }
    const uint64_t nParsedChanges = doc.TextBuffer().ChangeCount();
    CMarkupGaps::GAPS vecGaps = gaps.TakeGaps();
    CFormatPass pass(doc.TextBuffer(), std::move(vecGaps), gaps.TakeTags(), layout, doc.XmlTextView());
    const auto run = [&pass, &doc, nParsedChanges](const CAlignPass::Step& step) {
        if (!pass.Run(step) || !pass.Changed())
            return;
        // Only tags moved: the tree and the depth map follow them with no
        // parse, while the dialog keeps other commands out.
        CLineDepthMap depths;
        pass.TakeNewDepths(depths);
        doc.TakeMovedLines(nParsedChanges,
                           [&pass, &step](HTREEITEM hItem, int nImage, int) {
                               return pass.NewItemLine(hItem, nImage, step);
                           },
                           depths);
    };
    CAlignProgress dlg(&doc, MainWindow(), QString::fromUtf8(LoadResString(nIDCaption)), run);
    DoModal(dlg);
}

} // namespace

void OnAlignDocument(CQuilletDoc& doc)
{
    if (!doc.ParseUnlessParsed())
        return;
    CAlignProgress dlg(&doc, MainWindow());
    DoModal(dlg);
}

void OnFormatDocument(CQuilletDoc& doc)
{
    LayOut(doc, CFormatPass::Layout::Format, IDS_FORMAT_PROGRESS);
}

void OnLinearizeDocument(CQuilletDoc& doc)
{
    LayOut(doc, CFormatPass::Layout::Linearize, IDS_LINEARIZE_PROGRESS);
}

void OnAlignmentProperties()
{
    CXmlPropertySheet sheet(QStringLiteral("Properties"), MainWindow());
    DoModal(sheet);
}
