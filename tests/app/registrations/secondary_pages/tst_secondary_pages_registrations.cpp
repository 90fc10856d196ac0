/*
 * Checks what the secondary pages get from the container after the program's own registration run.
 * A Wiring fills a container over an in-memory preference store; the one test then reads each
 * holder's registered kind, compares two lookups of it, and finally asks two holders for a flag in
 * which they differ.
 */
#include "app/registrations/injection.h"
#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/corvane_services/corvane_services_cubit.h"
#include "features/lk/lk_address_loader.h"
#include "features/mentions/mentions_cubit.h"
#include "features/reactions/reactions_cubit.h"
#include "features/starred/starred_cubit.h"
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

class TestSecondaryPagesRegistrations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each page creates its own holder and closes it with itself.
    void eachPageGetsItsOwn()
    {
        Wiring wiring;
        DependencyContainer& c = wiring.container;
        QCOMPARE(c.kindOf<StarredCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<MentionsCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<ReactionsCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<CorvaneServicesCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<LkAddressLoader>(), Kind::Factory);
        // Both returned pointers live until the comparison ends, so the second object cannot land
        // on the first one's freed address and pass for the same.
        QVERIFY(c.get<StarredCubit>() != c.get<StarredCubit>());
        QVERIFY(c.get<MentionsCubit>() != c.get<MentionsCubit>());
        QVERIFY(c.get<ReactionsCubit>() != c.get<ReactionsCubit>());
        QVERIFY(c.get<CorvaneServicesCubit>() != c.get<CorvaneServicesCubit>());
        QVERIFY(c.get<LkAddressLoader>() != c.get<LkAddressLoader>());
        // These two must answer differently: giving both holders one and the same setting would
        // fail one of the two checks.
        QVERIFY(c.get<MentionsCubit>()->showsTopic());
        QVERIFY(!c.get<StarredCubit>()->showsTopic());
    }
};

QTEST_GUILESS_MAIN(TestSecondaryPagesRegistrations)
#include "tst_secondary_pages_registrations.moc"
