/*
 * Lets a long job report its progress from inside its own loop and be stopped by the user. The job
 * calls Step again and again and ends when it returns false. Most of the work waits until
 * CPumpSlice says a pump is due: then the display is made or updated, if the job has run long
 * enough, and messages are pumped, which is when a click on Cancel can arrive. The cancel flag is
 * never cleared, so later steps keep returning false.
 */
#include "platform/CTaskProgress.h"

#include "platform/CFrameWnd.h"
#include "platform/CStatusBar.h"
#include "platform/CWinApp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

std::chrono::milliseconds CTaskProgress::s_showAfter = kShowAfter;
std::function<void()> CTaskProgress::s_fnStepHook;

CTaskProgress::CTaskProgress(std::string strText)
    : m_strText(std::move(strText)), m_hold([this] { m_bCancelled = true; })
{
}

CTaskProgress::~CTaskProgress() = default;

bool CTaskProgress::Step(uint64_t nDone, uint64_t nTotal)
{
    if (s_fnStepHook)
        s_fnStepHook();
    if (m_bCancelled || !CPumpSlice::IsPumpDue())
        return !m_bCancelled;
    // The count is capped at the total, so the bar stays within 100: 50 of 200 gives 25, and 250
    // of 200 gives 100. An unknown total of 0 shows 0 instead of dividing by it.
    if (Clock::now() - m_tStart >= s_showAfter)
        Show(nTotal == 0 ? 0 : static_cast<int>(std::min(nDone, nTotal) * 100 / nTotal));
    // A pump that returns false ends the job just as Cancel does.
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

// The text, the percentage and a Cancel button: a part of the status bar
// while the main window is shown, a window of its own before it is.
QWidget* CTaskProgress::CreateDisplay()
{
    const CFrameWnd* pFrame = CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr;
    // A hidden main window or a missing status bar leaves this null, and a null parent makes the
    // display a top-level window.
    CStatusBar* pStatusBar = pFrame && pFrame->isVisible() ? pFrame->GetStatusBar() : nullptr;
    auto* pDisplay = new QWidget(pStatusBar);
    pDisplay->setObjectName(QStringLiteral("taskProgress"));
    auto* pLabel = new QLabel(QString::fromStdString(m_strText), pDisplay);
    pLabel->setTextFormat(Qt::PlainText);
    m_pBar = new QProgressBar(pDisplay);
    m_pBar->setRange(0, 100);
    auto* pCancel = new QPushButton(QStringLiteral("Cancel"), pDisplay);
    pCancel->setObjectName(QStringLiteral("taskCancel"));
    QObject::connect(pCancel, &QPushButton::clicked, [this] { m_bCancelled = true; });
    auto* pLayout = new QHBoxLayout(pDisplay);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_pBar, 1);
    pLayout->addWidget(pCancel);
    if (pStatusBar) {
        pLayout->setContentsMargins(0, 0, 0, 0);
        pStatusBar->insertWidget(1, pDisplay, 1);
    } else {
        pDisplay->setWindowTitle(QStringLiteral("Quillet"));
        m_pBar->setMinimumWidth(240);
    }
    pDisplay->show();
    return pDisplay;
}
