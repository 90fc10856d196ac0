// Folder membership cache throughput: 10,000 folder-item upserts in one
// setChatFolders transaction, and reading them back, on the database worker.
#include "data/all_chats/dao/folder_item_dao.h"
#include "data/database/app_database.h"
#include "bench_smoke.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

namespace {

constexpr int rowCount = 10'000;

QStringList folderUuids()
{
    QStringList uuids;
    uuids.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i)
        uuids << QStringLiteral("folder-%1").arg(i);
    return uuids;
}

// Order matters: the database needs the directory's path, and the DAO the database. Destruction
// runs backwards, so the database goes before the directory that holds its file.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath("app_database.sqlite"));
    FolderItemDao dao{database};
    QStringList uuids = folderUuids();
};

void BM_SetChatFolders(benchmark::State& state)
{
    Fixture fixture;
    qint64 chat = 0;
    for (auto _ : state) {
        // A new chat each round: one delete (of nothing) and 10,000 inserts
        // (the table grows by 10,000 rows a round).
        QCoro::waitFor(fixture.dao.setChatFolders(++chat, fixture.uuids, 1));
    }
    // A rate divides by the elapsed time: 20 rounds in 2 s give 200,000 / 2 = 100,000 rows per
    // second.
    state.counters["rows_per_second"] =
        benchmark::Counter(double(rowCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SetChatFoldersReplacing(benchmark::State& state)
{
    Fixture fixture;
    // Fills the chat before the timing starts, so that the first timed round already has 10,000
    // rows to replace.
    QCoro::waitFor(fixture.dao.setChatFolders(7, fixture.uuids, 1));
    for (auto _ : state) {
        // The same chat each round: 10,000 deletes and 10,000 inserts.
        QCoro::waitFor(fixture.dao.setChatFolders(7, fixture.uuids, 1));
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(rowCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadBack(benchmark::State& state)
{
    Fixture fixture;
    QCoro::waitFor(fixture.dao.setChatFolders(7, fixture.uuids, 1));
    for (auto _ : state) {
        const QStringList read = QCoro::waitFor(fixture.dao.getFolderUuidsForChat(7, 1));
        // A short read would look fast; this reports an error for the benchmark instead of a
        // figure.
        if (read.size() != rowCount)
            state.SkipWithError("read back the wrong number of rows");
        benchmark::DoNotOptimize(read);
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(rowCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Wall-clock time, because the work runs on the database worker and the calling thread's CPU time
// would leave it out.
BENCHMARK(BM_SetChatFolders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetChatFoldersReplacing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    // Needed before the first waitFor, which runs an event loop until the task is done.
    QCoreApplication app(argc, argv);
    bench_smoke::initialize(argc, argv);
    return bench_smoke::runBenchmarks() ? 0 : 1;
}
