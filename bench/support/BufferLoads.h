#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

class CTextBuffer;

// Loads strPath into buffer, skipping the benchmark when that fails.
bool LoadOrSkip(benchmark::State& state, CTextBuffer& buffer, const std::string& strPath);

// Each iteration loads strPath into a new buffer and hands it to fnThen,
// which may skip the benchmark by returning false; the buffer is freed
// outside the timing. Returns what the last load added to the resident
// memory, in MiB, and sets "load_ms" to a load's mean time.
double TimeLoads(benchmark::State& state, const std::string& strPath, const std::function<bool(CTextBuffer&)>& fnThen);

// Milliseconds from one call to the next.
class CLapTimer {
public:
    CLapTimer();
    double Lap();

private:
    double m_dStart;
};
