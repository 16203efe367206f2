#include "align/AlignCommands.h"

#include "align/CAlignProgress.h"
#include "align/CXmlPropertySheet.h"
#include "platform/CFrameWnd.h"
#include "platform/CWinApp.h"
#include "platform/Prompts.h"
#include "xml/CQuilletDoc.h"

namespace {

QWidget* MainWindow()
{
    return CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr;
}

} // namespace

void OnAlignDocument(CQuilletDoc& doc)
{
    if (!doc.ParseUnlessParsed())
        return;
    CAlignProgress dlg(&doc, MainWindow());
    DoModal(dlg);
}

void OnAlignmentProperties()
{
    CXmlPropertySheet sheet(QStringLiteral("Properties"), MainWindow());
    DoModal(sheet);
}
