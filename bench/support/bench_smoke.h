#pragma once

// The test suite runs every benchmark once with --smoke: one small round of
// each measurement, its figures not judged, so a benchmark that crashes,
// hangs or no longer builds fails there rather than on the next reading.
namespace bench_smoke {

// Takes --smoke out of the arguments (Google Benchmark rejects flags it does
// not know); true when it was there. Call first in main.
bool take(int& argc, char** argv);
// Whether this run is the smoke run.
bool on();
// `full` in a measuring run, `small` in the smoke run.
template <typename T>
T pick(T full, T small)
{
    return on() ? small : full;
}
// benchmark::Initialize after take(): in the smoke run every benchmark
// stops after its first iteration.
void initialize(int& argc, char** argv);
// Runs the registered benchmarks and shuts the library down; false when one
// of them reported an error (a skipped measurement is a failed run).
bool runBenchmarks();

} // namespace bench_smoke
