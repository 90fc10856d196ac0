/*
 * Runs one load ahead of need and lets a later caller await its result. Starting records the key
 * and raises a run number, the running coroutine marks the end only while its number is still
 * current, and the taker waits for that mark and then clears the key. The number is needed besides
 * the key because a key can come back: after A, B, A the first load must not end the third.
 */
#include "core/utils/prepared_load.h"

#include "core/config/app_constants.h"
#include "core/utils/signal_or_end.h"
#include "core/utils/spawn_guarded.h"

#include <QPointer>

PreparedLoad::PreparedLoad(QObject* parent) : QObject(parent) {}

void PreparedLoad::start(Key key, Load load)
{
    // An ended load, even a failed one, holds its key until take() clears it, so starting that key
    // again does nothing before then.
    if (m_key == key)
        return;
    const bool replaced = m_key && !m_done;
    m_key = key;
    m_done = false;
    m_failed = false;
    ++m_run;
    // A taker of the replaced load goes on and loads for itself.
    if (replaced)
        Q_EMIT finished();
    spawnGuarded(run(std::move(load), m_run), QStringLiteral("prepared load"));
}

QCoro::Task<void> PreparedLoad::run(Load load, quint64 run)
{
    QPointer<PreparedLoad> self(this);
    // The exception is held back so that waiting takers are released before it is rethrown.
    std::exception_ptr error;
    bool succeeded = false;
    try {
        succeeded = co_await load();
    } catch (...) {
        error = std::current_exception();
    }
    // A failed load has ended too: its taker stops waiting and loads again.
    if (self && run == self->m_run) {
        self->m_done = true;
        self->m_failed = !succeeded;
        Q_EMIT self->finished();
    }
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<bool> PreparedLoad::take(Key key)
{
    if (m_key != key)
        co_return false;
    QPointer<PreparedLoad> self(this);
    const quint64 run = m_run;
    // `self` is tested first, since after a wait m_run may belong to a destroyed object.
    while (self && run == m_run && !m_done)
        co_await signalOrEnd(this, &PreparedLoad::finished);
    if (!self || run != m_run)
        co_return false;
    m_key.reset();
    co_return !m_failed;
}

QCoro::Task<void> PreparedLoad::takeOr(std::optional<Key> key, Load load)
{
    QPointer<PreparedLoad> self(this);
    if (key && co_await take(*key))
        co_return;
    if (self)
        co_await load();
}

std::optional<PreparedLoad::Key> PreparedLoad::currentKey(quint64 generation)
{
    const std::optional<qint64> organizationId = AppConstants::selectedOrganizationId();
    if (!organizationId)
        return std::nullopt;
    return Key{*organizationId, generation};
}
