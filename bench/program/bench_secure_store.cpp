/*
 * Holds key and value texts in a hash and moves the whole set to and from a JSON file. Reads,
 * writes and removals first go once through the event loop, so they need a running loop and may
 * interleave; load and save act at once.
 */
#include "bench_secure_store.h"

#include <QCoroTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

// The desktop store answers over D-Bus, never synchronously: callers see the
// same interleaving here.
QCoro::Task<void> yieldToEventLoop()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace

// The key is taken by value because the coroutine is suspended before using it, when a caller's
// temporary may be gone.
QCoro::Task<std::optional<QString>> BenchSecureStore::read(QString key)
{
    co_await yieldToEventLoop();
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> BenchSecureStore::write(QString key, QString value)
{
    co_await yieldToEventLoop();
    m_values.insert(key, value);
}

QCoro::Task<void> BenchSecureStore::remove(QString key)
{
    co_await yieldToEventLoop();
    m_values.remove(key);
}

bool BenchSecureStore::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // Collected aside, so a value that is not text leaves the held ones untouched.
    QHash<QString, QString> values;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return false;
        values.insert(it.key(), it.value().toString());
    }
    m_values = std::move(values);
    return true;
}

bool BenchSecureStore::save(const QString& path) const
{
    QJsonObject object;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        object.insert(it.key(), it.value());
    // A new file, created owner-only before the first byte of a credential goes in.
    QFile::remove(path);
    QFile file(path);
    // NewOnly makes the open fail if a file has reappeared at the path since the removal.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The flush brings out write errors that buffering would still hide.
    return file.write(bytes) == bytes.size() && file.flush();
}
