#include "xmlui/CLeftView.h"

CLeftView::CLeftView()
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
}
