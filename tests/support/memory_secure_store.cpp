/*
 * Holds credentials in a hash behind coroutines that give way to the event loop before they touch
 * it. The failure switches are read after that pause, so a change made while an operation waits
 * still affects it.
 */
#include "support/memory_secure_store.h"

#include "core/errors/storage_error.h"

#include <QCoroTimer>
#include <QTimer>

namespace {

// A zero timeout fires once control is back in the event loop, so the caller never completes
// synchronously.
QCoro::Task<void> yieldToEventLoop()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    // Logged before the pause, so reads that then fail are listed too, unlike writes, which are
    // logged only once stored.
    reads << key;
    co_await yieldToEventLoop();
    if (failReads)
        throw StorageError(QStringLiteral("Cannot read credentials: test failure"));
    auto it = values.constFind(key);
    if (it == values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value)
{
    co_await yieldToEventLoop();
    if (failWrites)
        throw StorageError(QStringLiteral("Cannot save credentials: test failure"));
    values.insert(key, value);
    writes << key;
}

QCoro::Task<void> MemorySecureStore::remove(QString key)
{
    co_await yieldToEventLoop();
    if (failWrites)
        throw StorageError(QStringLiteral("Cannot delete credentials: test failure"));
    values.remove(key);
}
