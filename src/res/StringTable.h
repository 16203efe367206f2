#pragma once

#include "res/ResourceIds.h"

// The program's string table. A command's string is its fly-by prompt, then
// a line feed and its tool tip. Returns null for a number with no string.
const char* LoadResString(UINT nID);
