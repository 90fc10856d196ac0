/*
 * Checks a cache laid over an in-memory secure store: the tests go through m_store with runTask,
 * then look at what reached m_memory by its values and its list of reads. init builds a fresh pair
 * for each test, so the list of reads starts empty. One test swaps in a store that answers late,
 * to make a read and a write of one key overlap.
 */
#include "services/token_storage/cached_secure_store.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QCoroTimer>
#include <QTimer>

namespace {

const QString key = QStringLiteral("auth_token::YWI");

// Answers a read with what it held when asked, after a change begun later
// has already been taken.
class LateReadStore : public MemorySecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The value is taken before the 5 ms pause, so a write begun during the pause changes the
        // store but not this answer.
        std::optional<QString> value = co_await MemorySecureStore::read(std::move(key));
        QTimer later;
        later.setSingleShot(true);
        later.start(5);
        co_await later;
        co_return value;
    }
};

// A read and a change of one key, started together.
QCoro::Task<std::optional<QString>> readWhileWriting(SecureStore& store, QString value)
{
    // A QCoro task starts running when it is called, not when it is awaited. The read is therefore
    // already under way when the write begins, and swapping the two calls would lose the overlap.
    auto read = store.read(key);
    auto write = store.write(key, value);
    std::optional<QString> seen = co_await std::move(read);
    co_await std::move(write);
    co_return seen;
}

} // namespace

class TestCachedSecureStore : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<MemorySecureStore> m_memory;
    std::unique_ptr<CachedSecureStore> m_store;

private Q_SLOTS:
    void init()
    {
        m_memory = std::make_shared<MemorySecureStore>();
        m_store = std::make_unique<CachedSecureStore>(m_memory);
    }

    void aKeyIsReadFromTheStoreOnce_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("present") << std::optional<QString>(QStringLiteral("me@x:KEY"));
        // Absence is an answer to remember too; otherwise three reads would reach the store.
        QTest::newRow("absent") << std::optional<QString>();
    }
    void aKeyIsReadFromTheStoreOnce()
    {
        QFETCH(std::optional<QString>, stored);
        if (stored)
            m_memory->values.insert(key, *stored);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(runTask(m_store->read(key)), stored);
        QCOMPARE(m_memory->reads, QStringList{key});
    }

    void aChangeIsReadBackWithoutTheStore()
    {
        runTask(m_store->write(key, QStringLiteral("NEW")));
        QCOMPARE(runTask(m_store->read(key)), QStringLiteral("NEW"));
        QCOMPARE(m_memory->values.value(key), QStringLiteral("NEW"));
        runTask(m_store->remove(key));
        QCOMPARE(runTask(m_store->read(key)), std::nullopt);
        QVERIFY(!m_memory->values.contains(key));
        // The write left "NEW" and the removal left "no value" to answer from.
        QVERIFY(m_memory->reads.isEmpty());
    }

    void failuresKeepNothing()
    {
        m_memory->values.insert(key, QStringLiteral("OLD"));
        QCOMPARE(runTask(m_store->read(key)), QStringLiteral("OLD"));
        m_memory->failWrites = true;
        QVERIFY(!thrownMessage([&] { runTask(m_store->write(key, QStringLiteral("NEW"))); }).isEmpty());
        // The store still holds the old value, and the next read asks it.
        m_memory->failReads = true;
        // Had "OLD" or "NEW" stayed cached after the failed write, this read would return it and
        // nothing would throw.
        QVERIFY(!thrownMessage([&] { runTask(m_store->read(key)); }).isEmpty());
        m_memory->failReads = false;
        QCOMPARE(runTask(m_store->read(key)), QStringLiteral("OLD"));
        // The first read, the failed one and the one after it.
        QCOMPARE(m_memory->reads.size(), 3);
    }

    void aReadBegunBeforeAChangeDoesNotKeepTheOldValue()
    {
        // The cache from init holds the plain store, so both are replaced.
        m_memory = std::make_shared<LateReadStore>();
        m_store = std::make_unique<CachedSecureStore>(m_memory);
        m_memory->values.insert(key, QStringLiteral("OLD"));
        QCOMPARE(runTask(readWhileWriting(*m_store, QStringLiteral("NEW"))), QStringLiteral("OLD"));
        QCOMPARE(runTask(m_store->read(key)), QStringLiteral("NEW"));
        QCOMPARE(m_memory->reads.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCachedSecureStore)
#include "tst_cached_secure_store.moc"
