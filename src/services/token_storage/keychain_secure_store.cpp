/*
 * Reads, writes and deletes text entries in the system keychain, with a new QtKeychain job for
 * each call. An operation sets the key on its job and hands it to runKeychainJob, which starts it,
 * waits and disposes of it, so the job must not be touched afterwards. The outcome's error code
 * then becomes a value, an absent result or a StorageError.
 */
#include "services/token_storage/keychain_secure_store.h"

#include "core/errors/storage_error.h"
#include "services/token_storage/keychain_job.h"

#include <qt6keychain/keychain.h>

namespace {

StorageError failure(const QString& action, const KeychainJobOutcome& outcome)
{
    // A refusal by the user keeps the keychain's own text; other errors are prefixed as an
    // unavailable store.
    QString reason = outcome.errorString;
    if (outcome.error != QKeychain::AccessDeniedByUser)
        reason = QStringLiteral("the secure credential store (Secret Service) is not available: ") + reason;
    return StorageError(QStringLiteral("Cannot ") + action + QStringLiteral(" credentials: ") + reason);
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    // Passing true makes runKeychainJob cast the job to ReadPasswordJob, so it fits this job type
    // alone.
    const KeychainJobOutcome outcome = co_await runKeychainJob(job, true);
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome.error != QKeychain::NoError)
        throw failure(QStringLiteral("read"), outcome);
    co_return outcome.text;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const KeychainJobOutcome outcome = co_await runKeychainJob(job, false);
    if (outcome.error != QKeychain::NoError)
        throw failure(QStringLiteral("save"), outcome);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const KeychainJobOutcome outcome = co_await runKeychainJob(job, false);
    // EntryNotFound passes because the entry is gone either way.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        throw failure(QStringLiteral("delete"), outcome);
}
