/*
 * Fetches the checksum text and reports a failure before passing it on.
 */
#include "domain/common/usecases/get_version_config_sha_use_case.h"

#include "core/utils/debug_inspection.h"
#include "domain/common/repositories/version_index_repository.h"

GetVersionConfigShaUseCase::GetVersionConfigShaUseCase(std::shared_ptr<VersionIndexRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<QString> GetVersionConfigShaUseCase::call()
{
    // Holds the exception beyond the catch block. Success leaves through co_return, so the report
    // and the rethrow run only with this set, as rethrow_exception requires.
    std::exception_ptr failure;
    try {
        co_return co_await m_repository->getVersionConfigSha();
    } catch (...) {
        failure = std::current_exception();
    }
    DebugInspection::report(QStringLiteral("GetVersionConfigShaUseCase"), failure);
    std::rethrow_exception(failure);
}
