#include "res/MarkPictures.h"

#include <QtGlobal>

// Outside any namespace: the macro declares the resource's init function.
static void InitMarkPictures()
{
    Q_INIT_RESOURCE(marks);
}

const char* MarkPicturesPath()
{
    static const bool s_bRegistered = (InitMarkPictures(), true);
    (void)s_bRegistered;
    return ":/marks/marks.svg";
}
