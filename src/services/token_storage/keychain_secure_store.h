#pragma once

#include "services/token_storage/secure_store.h"

// The secure store on QtKeychain (Secret Service on Linux, the credential
// store on Windows). Its plaintext fallback is never enabled: without a
// reachable keychain every operation fails with a StorageError.
class KeychainSecureStore : public SecureStore {
public:
    static constexpr auto defaultService = "halvory";

    explicit KeychainSecureStore(QString service = QString::fromLatin1(defaultService));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};
