/*
 * Gives the benchmarks data file paths and sizes, memory figures from /proc, child processes and
 * generated text. A size from FileSize goes on to NeedBenchFile; when that gives false the caller
 * must return, because the skip is only noted in the state.
 */
#include "BenchSupport.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

std::string BenchDataPath(const std::string& strName)
{
    return QUILLET_BENCH_DATA "/" + strName;
}

long FileSize(const std::string& strPath)
{
    struct stat st;
    // An empty file gives 0 and so counts as present.
    return stat(strPath.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

bool NeedBenchFile(benchmark::State& state, const std::string& strPath, long nSize)
{
    if (nSize >= 0)
        return true;
    state.SkipWithError(("no benchmark file " + strPath + ": make it with bench/genxml.py").c_str());
    return false;
}

double ProcStatusMiB(const char* pszField)
{
    std::ifstream in("/proc/self/status");
    std::string strLine;
    const size_t nLen = std::strlen(pszField);
    // The number starts after the field name and one separator; the kernel counts in kB, so 2048
    // gives 2.0. An absent field gives 0.
    while (std::getline(in, strLine))
        if (strLine.compare(0, nLen, pszField) == 0)
            return std::atof(strLine.c_str() + nLen + 1) / 1024.0;
    return 0;
}

bool SpawnAndWait(std::vector<std::string> arrArgs)
{
    std::vector<char*> argv;
    for (std::string& strArg : arrArgs)
        argv.push_back(strArg.data());
    // The pointers lead into arrArgs, which lives until the child has ended.
    argv.push_back(nullptr);
    pid_t pid = 0;
    int nStatus = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 && waitpid(pid, &nStatus, 0) >= 0 &&
           WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

std::string ItemLines(int nLines)
{
    std::string strText;
    strText.reserve(size_t(nLines) * 50);
    for (int i = 0; i < nLines; ++i) {
        strText += "\t<item id=\"" + std::to_string(i) + "\">caf\xC3\xA9 value, some words</item>";
        if (i + 1 < nLines)
            strText += "\r\n";
    }
    return strText;
}
