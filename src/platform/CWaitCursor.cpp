// The wait cursor while a job runs.

#include "platform/CWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

// Without an application object there is no cursor to change.
CWaitCursor::CWaitCursor() : m_bShown(qGuiApp != nullptr)
{
    if (m_bShown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor()
{
    if (m_bShown)
        QGuiApplication::restoreOverrideCursor();
}
