/*
 * Runs argument lists through CWinApp::ParseCommandLine, one table row each, and checks the
 * command chosen, the file name kept and the error text. The rows fix the rules: "--" ends the
 * options, a lone "-" is a file name, the first mistake is the one reported, and help or version
 * wins over mistakes.
 */
#include "framework/CWinApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, OptionsFileNamesAndMistakesAreToldApart)
{
    struct Case {
        std::vector<std::string> arrArgs;
        CCommandLineInfo::Shell nShell;
        const char* pszFile;
        const char* pszError; // the start of the error; "" when none
    } const cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        {{"a.xml"}, CCommandLineInfo::FileOpen, "a.xml", ""},
        {{"--help"}, CCommandLineInfo::ShowHelp, "", ""},
        {{"--version"}, CCommandLineInfo::ShowVersion, "", ""},
        {{"-dash.xml"}, CCommandLineInfo::BadUsage, "", "unknown option '-dash.xml'"},
        {{"--", "-dash.xml"}, CCommandLineInfo::FileOpen, "-dash.xml", ""},
        {{"--", "--help"}, CCommandLineInfo::FileOpen, "--help", ""},
        {{"--", "--", "x"}, CCommandLineInfo::BadUsage, "--", "one file at a time: 'x'"},
        {{"-"}, CCommandLineInfo::FileOpen, "-", ""},
        {{"a.xml", "b.xml"}, CCommandLineInfo::BadUsage, "a.xml", "one file at a time: 'b.xml'"},
        {{"-x", "-y"}, CCommandLineInfo::BadUsage, "", "unknown option '-x'"},
        // Help wins over what else is wrong, as it answers the mistake.
        {{"-x", "--help"}, CCommandLineInfo::ShowHelp, "", ""},
        {{"a.xml", "b.xml", "--version"}, CCommandLineInfo::ShowVersion, "a.xml", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arrArgs));
        CCommandLineInfo info;
        CWinApp::ParseCommandLine(c.arrArgs, info);
        EXPECT_EQ(info.m_nShellCommand, c.nShell);
        // The name is checked on mistakes as well: "a.xml b.xml" is bad usage but still keeps
        // a.xml.
        EXPECT_EQ(info.m_strFileName, c.pszFile);
        if (c.nShell == CCommandLineInfo::BadUsage) {
            // rfind with position 0 can match only at the start, so this is a prefix test and the
            // rest of the message is free to differ.
            EXPECT_EQ(info.m_strError.rfind(c.pszError, 0), 0u) << info.m_strError;
        }
    }
}

} // namespace
