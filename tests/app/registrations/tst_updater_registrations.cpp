/*
 * Checks the registrations behind the program's update feature. A Wiring fills a container over an
 * in-memory preference store, and the one test first reads the kinds and confirms that the holder
 * is still unbuilt, then looks it up and compares it with what its interface returns. The last
 * checks read the holder's starting state and the process host, so the test itself starts no
 * update step.
 */
#include "app/registrations/injection.h"
#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "domain/common/repositories/version_index_repository.h"
#include "domain/common/usecases/get_version_config_sha_use_case.h"
#include "domain/common/usecases/get_version_config_use_case.h"
#include "features/update/update_cubit.h"
#include "navigation/holders/update_requirement.h"
#include "services/updater/process_host.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

using Kind = DependencyContainer::Kind;

struct Wiring {
    DependencyContainer container;
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();

    Wiring()
    {
        container.makeCurrent();
        runTask(AppConstants::init(*preferences));
        runTask(configureDependencies(container, preferences));
    }
};

} // namespace

class TestUpdaterRegistrations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One update holder for the process, also the shell's update
    // requirement; the index use cases get clients of their own per lookup.
    void kindsAndInstances()
    {
        Wiring wiring;
        DependencyContainer& c = wiring.container;
        QCOMPARE(c.kindOf<UpdateCubit>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<GetVersionConfigUseCase>(), Kind::Factory);
        QCOMPARE(c.kindOf<GetVersionConfigShaUseCase>(), Kind::Factory);
        QCOMPARE(c.kindOf<VersionIndexRepository>(), Kind::Factory);
        QVERIFY(!c.isBuilt<UpdateCubit>());

        const auto cubit = c.get<UpdateCubit>();
        QCOMPARE(c.get<UpdateCubit>(), cubit);
        // Both sides are UpdateRequirement pointers, since that base part may lie at another
        // address than the holder itself; equality means one object serves both lookups.
        QCOMPARE(c.get<UpdateRequirement>().get(), static_cast<UpdateRequirement*>(cubit.get()));
        QVERIFY(c.get<GetVersionConfigUseCase>() != c.get<GetVersionConfigUseCase>());
        QVERIFY(c.get<VersionIndexRepository>() != c.get<VersionIndexRepository>());
        // Building the holder must not begin any work: both states are still at their resting
        // values.
        QCOMPARE(cubit->state().status, UpdateStatus::initial);
        QCOMPARE(cubit->state().operationStatus, UpdateOperationStatus::idle);
        QVERIFY(c.get<IProcessHost>()->processId() > 0);
    }
};

QTEST_GUILESS_MAIN(TestUpdaterRegistrations)
#include "tst_updater_registrations.moc"
