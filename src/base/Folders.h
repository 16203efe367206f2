#pragma once

#include <string>

// Creates each missing folder of the path, readable by this user only;
// false, with errno telling why, when one cannot be made.
bool MakeFolders(const std::string& strPath);
