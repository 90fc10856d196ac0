#include "update_test_support.h"

#include "data/common/repositories_impl/version_index_repository_impl.h"
#include "domain/common/usecases/get_version_config_sha_use_case.h"
#include "domain/common/usecases/get_version_config_use_case.h"
#include "version_index_fixture.h"

#include <QDir>

UpdateHarness::UpdateHarness(UpdateCubitSettings settings, std::chrono::milliseconds indexTimeout)
    : host(std::make_shared<FakeProcessHost>())
{
    QDir(root.path()).mkpath(QStringLiteral("tmp"));
    QDir(root.path()).mkpath(QStringLiteral("install"));
    host->executable = root.filePath(QStringLiteral("install/halvory"));
    settings.temporaryParent = root.filePath(QStringLiteral("tmp"));
    auto repository = std::make_shared<VersionIndexRepositoryImpl>(server.url(), indexTimeout);
    cubit = std::make_unique<UpdateCubit>(UpdateCubitDependencies{std::make_shared<GetVersionConfigUseCase>(repository),
                                                                  std::make_shared<GetVersionConfigShaUseCase>(repository),
                                                                  host, settings});
    QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [this] { states.append(cubit->state()); });
}

void UpdateHarness::publish(const QJsonObject& index, std::optional<QByteArray> checksum)
{
    const QByteArray bytes = indexBytes(index);
    server.serve(QStringLiteral("/corvane_halvory/halvory-index.json"), bytes);
    server.serve(QStringLiteral("/corvane_halvory/halvory-index.json.sha256"), checksum.value_or(checksumFileFor(bytes)));
}

QString UpdateHarness::bundleUrl(const QString& name) const
{
    return server.url() + QStringLiteral("/bundles/") + name;
}

QStringList UpdateHarness::temporaryLeftovers() const
{
    return QDir(root.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
