#pragma once

#include "domain/common/repositories/version_index_repository.h"

#include <chrono>
#include <memory>

class HttpClient;

// Fetches the files from `host` with clients of its own (no base URL, no
// interceptors): each request fails after `timeout` without data. A host
// that is neither https nor loopback http is refused before any request.
// `checkSignature` judges the index's detached signature.
class VersionIndexRepositoryImpl : public VersionIndexRepository {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10'000};

    VersionIndexRepositoryImpl(QString host, IndexSignatureCheck checkSignature,
                               std::chrono::milliseconds timeout = defaultTimeout);
    ~VersionIndexRepositoryImpl() override;

    QCoro::Task<VersionConfigEntity> getVersionConfig() override;
    QCoro::Task<QString> getVersionConfigSha() override;

private:
    QCoro::Task<bool> isSigned(QByteArray index);

    QString m_host;
    IndexSignatureCheck m_checkSignature;
    std::unique_ptr<HttpClient> m_indexClient;
    std::unique_ptr<HttpClient> m_checksumClient;
};
