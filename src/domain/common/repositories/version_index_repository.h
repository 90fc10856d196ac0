#pragma once

#include "domain/common/entities/version_config_entity.h"

#include <QCoro/QCoroTask>
#include <QString>

// The version index and its checksum file on the update host, fetched
// without credentials, cookies or log records.
class VersionIndexRepository {
public:
    virtual ~VersionIndexRepository() = default;

    // The index with the digest of its bytes as received.
    virtual QCoro::Task<VersionConfigEntity> getVersionConfig() = 0;
    // The checksum file's text.
    virtual QCoro::Task<QString> getVersionConfigSha() = 0;
};
