#include "framework/CGuardedApplication.h"

#include "framework/CCommandGuard.h"

bool CGuardedApplication::notify(QObject* pReceiver, QEvent* pEvent)
{
    return CCommandGuard::RunEvent([&] { return QApplication::notify(pReceiver, pEvent); });
}
