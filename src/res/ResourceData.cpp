// Registering the pictures compiled into the resources.

#include "res/ResourceData.h"

#include <QtCore/QtGlobal>

void InitResourceData()
{
    Q_INIT_RESOURCE(quillet);
}
