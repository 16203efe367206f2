// A long job on the user-interface thread that shows how far it got and can be
// abandoned.

#include "framework/CTaskProgress.h"

#include "framework/CFrameWnd.h"
#include "framework/CStatusBar.h"
#include "framework/CWinApp.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

std::chrono::milliseconds CTaskProgress::s_showAfter = kShowAfter;
std::function<void()> CTaskProgress::s_fnStepHook;

CTaskProgress::CTaskProgress(std::string strText, CInputHold::Kind kind)
    : m_strText(std::move(strText)), m_hold([this] { m_bCancelled = true; }, kind)
{
}

CTaskProgress::~CTaskProgress() = default;

bool CTaskProgress::Step(uint64_t nDone, uint64_t nTotal)
{
    if (s_fnStepHook)
        s_fnStepHook();
    if (m_bCancelled || !CPumpSlice::IsPumpDue())
        return !m_bCancelled;
    if (Clock::now() - m_tStart >= s_showAfter)
        Show(nTotal == 0 ? 0 : static_cast<int>(std::min(nDone, nTotal) * 100 / nTotal));
    if (!PumpMessages())
        m_bCancelled = true;
    return !m_bCancelled;
}

void CTaskProgress::Show(int nPercent)
{
    if (!m_pDisplay) {
        m_pDisplay.reset(CreateDisplay());
        m_hold.LetThrough(m_pDisplay.get());
    }
    m_pBar->setValue(nPercent);
}

// The text with the percentage in a progress bar, and a Cancel button: a
// part of the status bar while the main window is shown, a window of its
// own before it is.
QWidget* CTaskProgress::CreateDisplay()
{
    const CFrameWnd* pFrame = CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr;
    CStatusBar* pStatusBar = pFrame && pFrame->isVisible() ? pFrame->GetStatusBar() : nullptr;
    auto* pDisplay = new QWidget(pStatusBar);
    pDisplay->setObjectName(QStringLiteral("taskProgress"));
    m_pBar = new QProgressBar(pDisplay);
    m_pBar->setRange(0, 100);
    auto* pCancel = new QToolButton(pDisplay);
    pCancel->setText(QStringLiteral("Cancel"));
    pCancel->setObjectName(QStringLiteral("taskCancel"));
    QObject::connect(pCancel, &QToolButton::clicked, [this] { m_bCancelled = true; });
    auto* pLayout = new QHBoxLayout(pDisplay);
    pLayout->addWidget(m_pBar, 1);
    pLayout->addWidget(pCancel);
    // A long file name is shortened in the middle; a '%' in it is no
    // placeholder.
    const QFontMetrics metrics = m_pBar->fontMetrics();
    const QString strShown = metrics.elidedText(QString::fromStdString(m_strText), Qt::ElideMiddle,
                                                metrics.averageCharWidth() * kMostTextChars);
    m_pBar->setFormat(QString(strShown).replace(QLatin1Char('%'), QStringLiteral("%%")) + QStringLiteral(" %p%"));
    if (pStatusBar) {
        // Of a fixed width (the text, the widest percentage and room for
        // the frame), so that the message pane keeps the rest.
        m_pBar->setFixedWidth(metrics.horizontalAdvance(strShown + QStringLiteral(" 100%MM")));
        pLayout->setContentsMargins(0, 0, 0, 0);
        pStatusBar->AddBesidePanes(pDisplay);
    } else {
        pDisplay->setWindowTitle(QStringLiteral("Quillet"));
        m_pBar->setMinimumWidth(240);
    }
    pDisplay->show();
    return pDisplay;
}
