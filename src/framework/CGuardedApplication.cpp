// Qt's application object with every event guarded.

#include "framework/CGuardedApplication.h"

#include "framework/CCommandGuard.h"

bool CGuardedApplication::notify(QObject* pReceiver, QEvent* pEvent)
{
    return CCommandGuard::RunEvent([&] { return QApplication::notify(pReceiver, pEvent); });
}
