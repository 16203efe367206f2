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

// A number that changes whenever the settings may have changed: when this
// program writes or removes one, and when events have been handled (another
// program may have written them meanwhile). A loop that needs a setting for
// every step keeps it until the number changes.
unsigned GetProfileSerial();
void NoteProfileMayHaveChanged();
