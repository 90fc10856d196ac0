#include "app/steady_heap_release.h"
#include "core/utils/heap_release.h"

#include <QFile>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

// The sanitizer build allocates through its own allocator, not glibc's arenas.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IS_SANITIZERS 1
#endif
#endif
#if defined(__GLIBC__) && !defined(HEAP_IS_SANITIZERS)
#define HEAP_IS_GLIBCS 1
#endif

namespace {

// As main does: before any thread of the test, the runner's own included.
const bool arenasLimited = (limitHeapArenas(), true);

// The resident set, in bytes; -1 where /proc is not there.
[[maybe_unused]] qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
#if defined(__GLIBC__)
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
#else
    return fields.value(1).toLongLong() * 4096;
#endif
}

// The arenas the C library has made so far, as its own report counts them.
[[maybe_unused]] int arenaCount()
{
#if defined(__GLIBC__)
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    const int count = QByteArray(text, qsizetype(size)).count("<heap nr=");
    std::free(text);
    return count;
#else
    return 0;
#endif
}

} // namespace

// The heap policy of a long session: the threads share a few arenas, and
// what the session frees goes back to the system, inside the heap too.
class TstHeapRelease : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threadsShareTheLimitedArenas()
    {
#if !defined(HEAP_IS_GLIBCS)
        QSKIP("Only glibc gives each thread an arena of its own");
#else
        QVERIFY(arenasLimited);
        // Each thread allocates while the others do: unlimited, glibc gives
        // each of them a new arena.
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&ready] {
                ++ready;
                while (ready.load() < 8) {}
                for (int i = 0; i < 2000; ++i)
                    std::free(std::malloc(size_t(64 + i % 512)));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QVERIFY2(arenaCount() <= heapArenaLimit, qPrintable(QString::number(arenaCount())));
#endif
    }

    void freedMemoryInsideTheHeapGoesBack()
    {
#if !defined(HEAP_IS_GLIBCS)
        QSKIP("Elsewhere the allocator returns memory itself");
#else
        if (residentBytes() < 0)
            QSKIP("No /proc to read the resident set from");
        // 64 MiB in small blocks; every sixteenth stays, so the freed runs
        // sit between live blocks and trimming the heap's top gives nothing.
        constexpr int blocks = 32 * 1024;
        constexpr size_t blockBytes = 2048;
        std::vector<char*> all(blocks);
        for (char*& block : all) {
            block = static_cast<char*>(std::malloc(blockBytes));
            std::memset(block, 1, blockBytes);
        }
        for (int i = 0; i < blocks; ++i) {
            if (i % 16 != 0)
                std::free(all[size_t(i)]);
        }
        const qint64 before = residentBytes();
        releaseFreedHeap();
        const qint64 after = residentBytes();
        for (int i = 0; i < blocks; i += 16)
            std::free(all[size_t(i)]);
        // About 60 MiB were freed; most of it must have left.
        QVERIFY2(before - after > 32 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 -> %2 bytes").arg(before).arg(after)));
#endif
    }

    void aStartedSessionReleasesEveryInterval()
    {
        SteadyHeapRelease release(40);
        QTest::qWait(150);
        QCOMPARE(release.releases(), 0);
        release.start();
        QTRY_VERIFY(release.releases() >= 2);
        // A second start keeps the period: no release at once.
        const int released = release.releases();
        release.start();
        QCOMPARE(release.releases(), released);
        QVERIFY(release.isActive());
    }
};

QTEST_GUILESS_MAIN(TstHeapRelease)
#include "tst_heap_release.moc"
