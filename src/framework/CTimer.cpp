// A repeating call from the event loop for work that is not a view's.

#include "framework/CTimer.h"

#include <QTimer>

CTimer::CTimer(std::function<void()> fnTick) : m_pTimer(std::make_unique<QTimer>())
{
    QObject::connect(m_pTimer.get(), &QTimer::timeout, std::move(fnTick));
}

CTimer::~CTimer() = default;

void CTimer::Start(int nElapse)
{
    m_pTimer->start(nElapse);
}

void CTimer::Stop()
{
    m_pTimer->stop();
}

bool CTimer::IsActive() const
{
    return m_pTimer->isActive();
}
