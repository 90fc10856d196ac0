/*
 * Registers the program's dependencies in an empty container and checks that the messenger's
 * cubits are built anew for each lookup and begin at rest. The preferences live in memory, and the
 * same store serves the constants and the registration, which run in that order.
 */
#include "app/registrations/injection.h"
#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/messenger/create_chat_cubit.h"
#include "features/messenger/forward_message_cubit.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/mute_cubit.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QtTest>

class TestMessengerPartsRegistrations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each lookup builds a new holder: the root view keeps one mute and one
    // panel holder, every dialog its own creation and forward holders.
    void factories()
    {
        DependencyContainer c;
        auto preferences = std::make_shared<MemoryPreferencesStore>();
        c.makeCurrent();
        runTask(AppConstants::init(*preferences));
        runTask(configureDependencies(c, preferences));
        using Kind = DependencyContainer::Kind;
        // The registered kind is checked as well as the instances, so turning one of them into a
        // shared object fails here by name.
        QCOMPARE(c.kindOf<MuteCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<InfoPanelCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<CreateChatCubit>(), Kind::Factory);
        QCOMPARE(c.kindOf<ForwardMessageCubit>(), Kind::Factory);
        // Both results live until the comparison is done, so two separate objects cannot happen to
        // have the same address.
        QVERIFY(c.get<MuteCubit>() != c.get<MuteCubit>());
        QVERIFY(c.get<CreateChatCubit>() != c.get<CreateChatCubit>());
        QVERIFY(c.get<ForwardMessageCubit>() != c.get<ForwardMessageCubit>());
        const auto panel = c.get<InfoPanelCubit>();
        QCOMPARE(panel->status(), InfoPanelStatus::closed);
        QCOMPARE(c.get<CreateChatCubit>()->state().kind, CreateChatState::Kind::initial);
    }
};

QTEST_GUILESS_MAIN(TestMessengerPartsRegistrations)
#include "tst_messenger_parts_registrations.moc"
