#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// A file of bench/data (git-ignored; made with bench/genxml.py).
std::string BenchDataPath(const std::string& strName);
// The file's size in bytes, or -1 when it does not exist.
long FileSize(const std::string& strPath);
// Makes strTo a fresh copy of strFrom, so that a run may open and save over
// it as a user's Save does; false when it cannot.
bool CopyFile(const std::string& strFrom, const std::string& strTo);
// Skips the benchmark, saying how to make the file, when it is missing.
bool NeedBenchFile(benchmark::State& state, const std::string& strPath, long nSize);
// A field of /proc/self/status in MiB: "VmRSS:" (resident now), "VmHWM:" (peak).
double ProcStatusMiB(const char* pszField);
// Runs a program (looked up on PATH) and waits; true when it exits with 0.
bool SpawnAndWait(std::vector<std::string> arrArgs);
// Runs "xmllint arrOptions... strPath" under /usr/bin/time in each
// iteration, which reports xmllint's own CPU time (the iteration's time,
// for UseManualTime) and peak memory ("peak_rss_MiB"): a child spawned
// straight from this process would count this process's memory as its
// peak. Skips the benchmark, saying so, when xmllint fails.
void TimeXmllint(benchmark::State& state, const std::vector<std::string>& arrOptions, const std::string& strPath);
// One run of xmllint as TimeXmllint makes it: its CPU seconds, and its peak
// memory in dPeakMiB; a negative time when it failed.
double XmllintSeconds(const std::vector<std::string>& arrOptions, const std::string& strPath, double& dPeakMiB);
// nLines one-element lines with a tab, an attribute and a UTF-8 character,
// separated by CR LF.
std::string ItemLines(int nLines);
