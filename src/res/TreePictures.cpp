// The pictures of the tree pane's items.

#include "res/TreePictures.h"

#include <QtGlobal>

// Outside any namespace: the macro declares the resource's init function.
static void InitTreePictures()
{
    Q_INIT_RESOURCE(tree);
}

const char* TreePicturesPath()
{
    static const bool s_bRegistered = (InitTreePictures(), true);
    (void)s_bRegistered;
    return ":/tree/tree.svg";
}
