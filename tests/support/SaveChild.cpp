// A process that saves a file the way the program does, for tests that kill
// it half-way: save_child TARGET MEBIBYTES STOP UNNAMED RECORDS, where STOP
// names the step it stops itself at (SIGSTOP) or is "none", UNNAMED is 0
// or 1, and RECORDS is the folder of the pending-save records. It prints a
// line once the new file is open and writing starts.
#include "base/CSaveFile.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

CSaveFile::Step s_nStop = CSaveFile::STEP_OPENED;
bool s_bStop = false;

void StopAt(CSaveFile::Step nStep)
{
    if (s_bStop && nStep == s_nStop)
        raise(SIGSTOP);
}

bool StepNamed(const char* pszName, CSaveFile::Step& nStep)
{
    const struct {
        const char* pszName;
        CSaveFile::Step nStep;
    } steps[] = {{"opened", CSaveFile::STEP_OPENED},
                 {"synced", CSaveFile::STEP_SYNCED},
                 {"named", CSaveFile::STEP_NAMED},
                 {"replaced", CSaveFile::STEP_REPLACED}};
    for (const auto& step : steps) {
        if (std::strcmp(step.pszName, pszName) == 0) {
            nStep = step.nStep;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    QCoreApplication app(argc, argv);
    s_bStop = StepNamed(argv[3], s_nStop);
    CSaveFile::SetStepHook(StopAt);
    CSaveFile::AllowUnnamedFiles(std::strcmp(argv[4], "1") == 0);
    CPendingSave::SetFolder(argv[5]);
    CSaveFile file(argv[1]);
    if (!file.Open())
        return 3;
    std::printf("writing\n");
    std::fflush(stdout);
    const std::string strPiece(size_t(1) << 20, 'n');
    for (long i = std::atol(argv[2]); i > 0; --i) {
        if (write(file.Handle(), strPiece.data(), strPiece.size()) != static_cast<ssize_t>(strPiece.size()))
            return 4;
    }
    return file.Commit() ? 0 : 5;
}
