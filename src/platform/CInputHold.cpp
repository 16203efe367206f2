#include "platform/CInputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <memory>

namespace {

// Refuses what the window system asks of the program's windows while input
// is held: closing one, or dragging something onto it.
class CHeldEventFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::Close:
            if (!pEvent->spontaneous())
                return false;
            [[fallthrough]];
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            pEvent->ignore();
            return true;
        default:
            return false;
        }
    }
};

std::unique_ptr<CHeldEventFilter> s_pFilter;

} // namespace

int CInputHold::s_nHolds = 0;

CInputHold::CInputHold()
{
    if (s_nHolds++ == 0 && QCoreApplication::instance()) {
        s_pFilter = std::make_unique<CHeldEventFilter>();
        QCoreApplication::instance()->installEventFilter(s_pFilter.get());
    }
}

CInputHold::~CInputHold()
{
    if (--s_nHolds == 0)
        s_pFilter.reset(); // a deleted filter is removed from the application
}
