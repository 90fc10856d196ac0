#include "services/token_storage/keychain_secure_store.h"

#include "core/errors/storage_error.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {

// Starts the job and waits for it; the caller owns and deletes the job.
QCoro::Task<void> run(QKeychain::Job* job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

StorageError failure(const QString& action, QKeychain::Job& job)
{
    QString reason = job.errorString();
    if (job.error() != QKeychain::AccessDeniedByUser)
        reason = QStringLiteral("the secure credential store (Secret Service) is not available: ") + reason;
    return StorageError(QStringLiteral("Cannot ") + action + QStringLiteral(" credentials: ") + reason);
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw failure(QStringLiteral("read"), *job);
    co_return job->textData();
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw failure(QStringLiteral("save"), *job);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure(QStringLiteral("delete"), *job);
}
