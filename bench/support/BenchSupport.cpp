/*
 * Helpers for the benchmarks: they find and measure data files, read this process's memory use,
 * make sample text and time xmllint as a separate program. TimeXmllint calls XmllintSeconds in
 * each iteration, which runs a command through SpawnAndWait and reads the figures back from a
 * report file. Failures travel as plain values such as -1 or false until NeedBenchFile or
 * TimeXmllint turns them into a skipped benchmark.
 */
#include "BenchSupport.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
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
    // The kernel gives the value in kB after the colon and blanks, so a "VmRSS:" line with 2048 kB
    // returns 2.0; a field that is not there returns 0.
    while (std::getline(in, strLine))
        if (strLine.compare(0, nLen, pszField) == 0)
            return std::atof(strLine.c_str() + nLen + 1) / 1024.0;
    return 0;
}

bool SpawnAndWait(std::vector<std::string> arrArgs)
{
    // These pointers lead into arrArgs, which must hold at least the program's name and stay
    // unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& strArg : arrArgs)
        argv.push_back(strArg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int nStatus = 0;
    // The spawn call returns an error number, not -1. A child ended by a signal counts as failed
    // too.
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 && waitpid(pid, &nStatus, 0) >= 0 &&
           WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

double XmllintSeconds(const std::vector<std::string>& arrOptions, const std::string& strPath, double& dPeakMiB)
{
    // The process id keeps two benchmark programs running at once from sharing a report.
    const std::string strReport = "/tmp/quillet-bench-xmllint-" + std::to_string(getpid());
    // User seconds, system seconds and peak KiB, in the order the report is read below.
    std::vector<std::string> arrArgs = {"/usr/bin/time", "-f", "%U %S %M", "-o", strReport, "xmllint"};
    arrArgs.insert(arrArgs.end(), arrOptions.begin(), arrOptions.end());
    arrArgs.push_back(strPath);
    const bool bRan = SpawnAndWait(arrArgs);
    double dUser = 0;
    double dSystem = 0;
    long nPeakKiB = 0;
    std::ifstream(strReport) >> dUser >> dSystem >> nPeakKiB;
    std::remove(strReport.c_str());
    dPeakMiB = nPeakKiB / 1024.0;
    return bRan ? dUser + dSystem : -1;
}

void TimeXmllint(benchmark::State& state, const std::vector<std::string>& arrOptions, const std::string& strPath)
{
    double dPeakMiB = 0;
    for (auto _ : state) {
        const double dSeconds = XmllintSeconds(arrOptions, strPath, dPeakMiB);
        if (dSeconds < 0) {
            state.SkipWithError("/usr/bin/time xmllint failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        state.SetIterationTime(dSeconds);
    }
    state.SetBytesProcessed(state.iterations() * FileSize(strPath));
    state.counters["peak_rss_MiB"] = dPeakMiB;
}

std::string ItemLines(int nLines)
{
    std::string strText;
    // A line takes 45 bytes with its CR LF, plus the digits of its number, so 50 is enough up to
    // number 99999.
    strText.reserve(size_t(nLines) * 50);
    for (int i = 0; i < nLines; ++i) {
        strText += "\t<item id=\"" + std::to_string(i) + "\">caf\xC3\xA9 value, some words</item>";
        if (i + 1 < nLines)
            strText += "\r\n";
    }
    return strText;
}

bool CopyFile(const std::string& strFrom, const std::string& strTo)
{
    std::remove(strTo.c_str());
    std::ifstream in(strFrom, std::ios::binary);
    std::ofstream out(strTo, std::ios::binary);
    out << in.rdbuf();
    return in && out.good();
}
