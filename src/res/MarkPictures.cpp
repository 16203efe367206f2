// The pictures of the text view's margin marks.

#include "res/MarkPictures.h"

#include <QtGlobal>

// Outside any namespace: the macro declares the resource's init function.
static void InitMarkPictures()
{
    Q_INIT_RESOURCE(marks);
}

static void RegisterOnce()
{
    static const bool s_bRegistered = (InitMarkPictures(), true);
    (void)s_bRegistered;
}

const char* MarkPicturesPath()
{
    RegisterOnce();
    return ":/marks/marks.svg";
}

const char* MarginCursorPath()
{
    RegisterOnce();
    return ":/marks/margin-cursor.svg";
}
