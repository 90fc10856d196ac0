/*
 * Registers the updater's parts, from the version index up to the update holder. Both use cases
 * read the index through a repository that carries a signature check, and the holder combines them
 * with the process host and the build's stage setting. The holder is a single instance, also
 * reachable through the interface the shell uses.
 */
#include "app/registrations/updater_registrations.h"

#include "app/flavor.h"
#include "core/config/update_host.h"
#include "core/dependency_injection/dependency_container.h"
#include "crypto/ed25519.h"
#include "data/common/repositories_impl/version_index_repository_impl.h"
#include "domain/common/usecases/get_version_config_sha_use_case.h"
#include "domain/common/usecases/get_version_config_use_case.h"
#include "features/update/update_cubit.h"
#include "navigation/holders/update_requirement.h"
#include "services/updater/qt_process_host.h"

void registerUpdater(DependencyContainer& c)
{
    // A factory: each use case gets clients of its own.
    c.registerFactory<VersionIndexRepository>([](DependencyContainer&) {
        // The public key is read once per repository and kept in the closure. The check receives
        // index then signature, while verify wants the key first, so the order matters here.
        IndexSignatureCheck check = [key = updatePublicKey()](const QByteArray& index, const QByteArray& signature) {
            return Ed25519::verify(key, index, signature);
        };
        return std::make_shared<VersionIndexRepositoryImpl>(updateHost(), std::move(check));
    });
    c.registerFactory<GetVersionConfigUseCase>(
        [](DependencyContainer& c) { return std::make_shared<GetVersionConfigUseCase>(c.get<VersionIndexRepository>()); });
    c.registerFactory<GetVersionConfigShaUseCase>([](DependencyContainer& c) {
        return std::make_shared<GetVersionConfigShaUseCase>(c.get<VersionIndexRepository>());
    });
    c.registerLazySingleton<IProcessHost>([](DependencyContainer&) { return std::make_shared<QtProcessHost>(); });
    c.registerLazySingleton<UpdateCubit>([](DependencyContainer& c) {
        UpdateCubitDependencies deps{c.get<GetVersionConfigUseCase>(), c.get<GetVersionConfigShaUseCase>(),
                                     c.get<IProcessHost>(), {}};
        // Set before the struct is moved into the cubit; deps must not be used after that.
        deps.settings.isStage = Flavor::isStage();
        return std::make_shared<UpdateCubit>(std::move(deps));
    });
    // Resolves to the one UpdateCubit, so both names share the same state.
    c.registerLazySingleton<UpdateRequirement>(
        [](DependencyContainer& c) { return std::shared_ptr<UpdateRequirement>(c.get<UpdateCubit>()); });
}
