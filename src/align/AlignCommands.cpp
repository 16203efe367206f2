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
    if (!doc.ParseDocument(&gaps, IDS_PARSING, bCompleted))
        return; // the parse has told why, unless the user abandoned it
    if (gaps.PositionsUnknown()) {
        AfxMessageBox(LoadResString(IDS_LAYOUT_ENCODING), MB_OK | MB_ICONERROR);
        return;
    }
    CFormatPass pass(doc.TextBuffer(), gaps.TakeGaps(), layout, doc.XmlTextView());
    CAlignProgress dlg(&doc, MainWindow(), QString::fromUtf8(LoadResString(nIDCaption)),
                       [&pass](const CAlignPass::Step& step) { pass.Run(step); });
    DoModal(dlg);
    if (pass.Changed())
        doc.ParseDocument();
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
