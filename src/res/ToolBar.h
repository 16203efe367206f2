#pragma once

#include "res/ResTable.h"
#include "res/ResourceIds.h"

// One button of a toolbar; nID 0 is a separator. The picture is our own
// ":/toolbar/<pszPicture>.svg"; the desktop theme's icon of that name is
// preferred when the theme has one.
struct TOOLBUTTON {
    UINT nID;
    const char* pszPicture;
    const char* pszThemeIcon;
};

// Toolbar 128; an empty table for any other number.
CResTable<TOOLBUTTON> LoadToolBar(UINT nIDResource);
