#pragma once

#include "domain/common/repositories/version_index_repository.h"

#include <chrono>
#include <memory>

class HttpClient;

// Fetches both files from `host` with clients of its own (no base URL, no
// interceptors): each request fails after `timeout` without data. A host
// that is neither https nor loopback http is refused before any request.
class VersionIndexRepositoryImpl : public VersionIndexRepository {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10'000};

    explicit VersionIndexRepositoryImpl(QString host, std::chrono::milliseconds timeout = defaultTimeout);
    ~VersionIndexRepositoryImpl() override;

    QCoro::Task<VersionConfigEntity> getVersionConfig() override;
    QCoro::Task<QString> getVersionConfigSha() override;

private:
    QString m_host;
    std::unique_ptr<HttpClient> m_indexClient;
    std::unique_ptr<HttpClient> m_checksumClient;
};
