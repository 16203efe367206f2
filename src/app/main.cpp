// The program's entry point: the guarded Qt application and Quillet's own.

#include "app/CQuilletApp.h"
#include "framework/CGuardedApplication.h"
#include "framework/CWinApp.h"
#include "platform/Prompts.h"
#include "res/StringTable.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// --help and --version are answered before Qt starts, so that they work
// without a display; nothing when the program is to run.
bool AnswerInformationOptions(const std::vector<std::string>& arrArgs)
{
    CCommandLineInfo info;
    CWinApp::ParseCommandLine(arrArgs, info);
    if (info.m_nShellCommand == CCommandLineInfo::ShowHelp)
        std::printf("%s\n", LoadResString(IDS_CMDLINE_HELP));
    else if (info.m_nShellCommand == CCommandLineInfo::ShowVersion)
        std::printf("%s\n", FormatPrompt(IDS_CMDLINE_VERSION, QUILLET_VERSION).c_str());
    else
        return false;
    return true;
}

// What Qt did not take as its own options must be the program's.
bool CheckUsage(const std::vector<std::string>& arrArgs)
{
    CCommandLineInfo info;
    CWinApp::ParseCommandLine(arrArgs, info);
    if (info.m_nShellCommand != CCommandLineInfo::BadUsage)
        return true;
    std::fprintf(stderr, "quillet: %s\n%s\n", info.m_strError.c_str(), LoadResString(IDS_CMDLINE_USAGE));
    return false;
}

constexpr int EXIT_USAGE = 2;

} // namespace

int main(int argc, char** argv)
{
    if (AnswerInformationOptions(std::vector<std::string>(argv + 1, argv + argc)))
        return 0;
    CGuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OrrinQuillet"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillet"));
    // The arguments Qt left, as bytes: a file name need not be UTF-8.
    std::vector<std::string> arrArgs(argv + 1, argv + argc);
    if (!CheckUsage(arrArgs))
        return EXIT_USAGE;
    CQuilletApp theApp(std::move(arrArgs));
    if (!theApp.InitInstance())
        return 1;
    return theApp.Run();
}
