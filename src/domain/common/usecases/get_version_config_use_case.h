#pragma once

#include "domain/common/entities/version_config_entity.h"

#include <QCoro/QCoroTask>
#include <memory>

class VersionIndexRepository;

// Reads the version index; every failure (connection, time-out, status,
// malformed bytes or JSON, a missing key) reaches the caller.
class GetVersionConfigUseCase {
public:
    explicit GetVersionConfigUseCase(std::shared_ptr<VersionIndexRepository> repository);

    QCoro::Task<VersionConfigEntity> call();

private:
    std::shared_ptr<VersionIndexRepository> m_repository;
};
