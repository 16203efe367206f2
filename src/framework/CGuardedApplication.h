#pragma once

#include <QApplication>

// The application object of Qt, with every event's entry guarded by
// CCommandGuard: an event handler that throws fails alone.
class CGuardedApplication : public QApplication {
public:
    CGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* pReceiver, QEvent* pEvent) override;
};
