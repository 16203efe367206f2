#pragma once

#include <string>

// The per-user settings of the program ("OrrinQuillet" / "Quillet"), by
// section and value. A section may be nested with '\' ("Editor\Find").
int GetProfileInt(const char* pszSection, const char* pszEntry, int nDefault);
std::string GetProfileString(const char* pszSection, const char* pszEntry, const std::string& strDefault = {});
bool WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue);
bool WriteProfileString(const char* pszSection, const char* pszEntry, const std::string& strValue);
// Removes a value; true when it is gone.
bool RemoveProfileEntry(const char* pszSection, const char* pszEntry);
