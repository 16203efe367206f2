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
    std::vector<CMarkupGaps::GAP> vecGaps = gaps.TakeGaps();
    CFormatPass pass(doc.TextBuffer(), std::move(vecGaps), gaps.TakeTags(), layout, doc.XmlTextView());
    CAlignProgress dlg(&doc, MainWindow(), QString::fromUtf8(LoadResString(nIDCaption)),
                       [&pass](const CAlignPass::Step& step) { pass.Run(step); });
    DoModal(dlg);
    if (!pass.Changed())
        return;
    // Only tags moved: the tree and the depth map follow them, with no parse.
    CLineDepthMap depths;
    pass.NewDepths(depths);
    const CElementTree& tree = doc.ElementTree();
    doc.TakeMovedLines(nParsedChanges, [&pass, &tree](HTREEITEM hItem, int) { return pass.NewItemLine(tree, hItem); },
                       depths);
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
