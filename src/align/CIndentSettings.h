#pragma once

#include <string>

// The "Indent" settings as re-indenting reads them for every line: "Symbol"
// (0 indents with tabs, anything else with spaces) and "Spaces" (spaces per
// level). They are read again only when the settings may have changed, so a
// pass over millions of lines costs no store reads, yet sees a change made
// while it runs.
class CIndentSettings {
public:
    // The indentation of nDepth levels; empty when it would be no character.
    // It stays valid until the next call.
    const char* Indentation(int nDepth);

private:
    void Refresh();

    bool m_bRead = false;
    unsigned m_nSerial = 0;
    int m_nSymbol = 0;
    int m_nSpaces = 4;
    std::string m_strUnits; // tabs or spaces, as many as were last needed
};
