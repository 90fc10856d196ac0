/*
 * Keeps one process-wide smoke flag and fits Google Benchmark's start and run around it. take()
 * sets the flag, initialize() reads it to choose the arguments, and runBenchmarks() turns the
 * errors its reporter noted into a result.
 */
#include "bench_smoke.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace bench_smoke {

namespace {

bool g_on = false;

// The console's report, noting whether any run ended in an error.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        // Reports arrive in batches, so the flag is accumulated and a later good batch cannot
        // clear it.
        for (const Run& run : reports)
            failed = failed || run.error_occurred;
        ConsoleReporter::ReportRuns(reports);
    }
    bool failed = false;
};

} // namespace

bool take(int& argc, char** argv)
{
    // Compacts in place from index 1, keeping the program name: {prog, --smoke, x} becomes {prog,
    // x} with argc 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            g_on = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return g_on;
}

bool on()
{
    return g_on;
}

void initialize(int& argc, char** argv)
{
    take(argc, argv);
    if (!g_on) {
        benchmark::Initialize(&argc, argv);
        return;
    }
    // A minimum time of zero ends each benchmark after one iteration.
    static char minTime[] = "--benchmark_min_time=0";
    static std::vector<char*> arguments;
    arguments.assign(argv, argv + argc);
    arguments.push_back(minTime);
    arguments.push_back(nullptr);
    // Counts the added flag but not the closing null: argc 1 gives 2.
    int count = argc + 1;
    benchmark::Initialize(&count, arguments.data());
}

bool runBenchmarks()
{
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return !reporter.failed;
}

} // namespace bench_smoke
