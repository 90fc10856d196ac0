#pragma once

#include "domain/common/entities/version_config_entity.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

// Whether `signature` (raw bytes) is the update host's signature of `index`.
using IndexSignatureCheck = std::function<bool(const QByteArray& index, const QByteArray& signature)>;

// The version index and its checksum file on the update host, fetched
// without credentials, cookies or log records.
class VersionIndexRepository {
public:
    virtual ~VersionIndexRepository() = default;

    // The index with the digest of its bytes as received, marked signed when
    // its detached signature verifies; a missing or unreadable signature
    // leaves it unsigned, never fails the read.
    virtual QCoro::Task<VersionConfigEntity> getVersionConfig() = 0;
    // The checksum file's text.
    virtual QCoro::Task<QString> getVersionConfigSha() = 0;
};
