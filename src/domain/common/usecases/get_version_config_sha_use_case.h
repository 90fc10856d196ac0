#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class VersionIndexRepository;

// Reads the checksum file's text; a failure goes to the debug inspection
// hook and is thrown on unchanged.
class GetVersionConfigShaUseCase {
public:
    explicit GetVersionConfigShaUseCase(std::shared_ptr<VersionIndexRepository> repository);

    QCoro::Task<QString> call();

private:
    std::shared_ptr<VersionIndexRepository> m_repository;
};
