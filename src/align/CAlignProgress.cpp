// The "Alignment Progress" dialog, which drives the pass a line at a time and
// can be cancelled.

#include "align/CAlignProgress.h"

#include "base/CPumpSlice.h"
#include "framework/CWinApp.h"
#include "res/ResourceIds.h"
#include "xml/CQuilletDoc.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CAlignProgress::CAlignProgress(CQuilletDoc* pDoc, QWidget* pParent) : QDialog(pParent), m_pDoc(pDoc)
{
    setObjectName(QString::number(IDD_ALIGN_PROGRESS));
    setWindowTitle(tr("Alignment Progress"));

    auto* pBar = new QProgressBar(this);
    pBar->setObjectName(QString::number(IDC_ALIGN_PROGRESS));
    pBar->setMinimumWidth(360);
    m_ctlProgress.Attach(pBar);
    m_pStart = new QPushButton(tr("Start"), this);
    m_pStart->setObjectName(QString::number(IDC_ALIGN_START));
    m_pStart->setDefault(true);
    auto* pCancel = new QPushButton(tr("Cancel"), this);
    pCancel->setObjectName(QString::number(IDC_CANCEL));
    connect(m_pStart, &QPushButton::clicked, this, &CAlignProgress::OnStart);
    connect(pCancel, &QPushButton::clicked, this, &CAlignProgress::reject);

    auto* pButtons = new QVBoxLayout;
    pButtons->addWidget(m_pStart);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addWidget(pBar, 1, Qt::AlignVCenter);
    pLayout->addLayout(pButtons);
    setFixedSize(sizeHint());
}

CAlignProgress::CAlignProgress(CQuilletDoc* pDoc, QWidget* pParent, const QString& strCaption, Pass pass)
    : CAlignProgress(pDoc, pParent)
{
    setWindowTitle(strCaption);
    m_pass = std::move(pass);
}

void CAlignProgress::OnStart()
{
    // The pass pumps messages: a second Start must not begin a pass inside it.
    m_pStart->setEnabled(false);
    if (m_pass) {
        RunPass(m_pass);
        return;
    }
    m_pDoc->TextBuffer().ClearSteps();
    RunAlignment();
}

void CAlignProgress::RunAlignment()
{
    CAlignPass pass(m_pDoc->TextBuffer(), m_pDoc->LineDepthMap(), m_pDoc->XmlTextView());
    const CDocRecovery::CRewriteScope rewrite(m_pDoc->Recovery());
    RunPass([&pass](const CAlignPass::Step& step) { pass.Run(step); });
}

void CAlignProgress::RunPass(const Pass& pass)
{
    const CPumpSlice slice;
    bool bRanged = false;
    // Align Document shows every tenth line and the last; other passes call
    // the step seldom enough to show each.
    const bool bEveryTenth = !m_pass;
    pass([this, &bRanged, bEveryTenth](int nDone, int nTotal) {
        if (!bRanged) {
            m_ctlProgress.SetRange(0, nTotal);
            bRanged = true;
        }
        if (!PumpMessages() || m_bCancel)
            return false;
        if (!bEveryTenth || nDone % 10 == 0 || nDone == nTotal - 1)
            m_ctlProgress.SetPos(nDone);
        return true;
    });
    // Ends the dialog through the cancel path, whether the pass finished or not.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void CAlignProgress::reject()
{
    // Set first, so that a pass still on the stack stops at its next poll.
    m_bCancel = true;
    QDialog::reject();
}
