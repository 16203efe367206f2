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
    const std::string& Indentation(int nDepth);

private:
    // True when the settings were read again.
    bool Refresh();

    bool m_bRead = false;
    unsigned m_nSerial = 0;
    int m_nSymbol = 0;
    int m_nSpaces = 4;
    int m_nDepth = 0; // of m_strIndent
    std::string m_strIndent;
};
