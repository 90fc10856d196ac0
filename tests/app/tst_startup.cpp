/*
 * Runs the whole start-up sequence in-process against an in-memory preferences store and checks
 * which steps finished, what they left in the container and where a failure ends up. A test builds
 * a harness, changes its store or context, and only then passes the context to startApp, which
 * reads both while it runs. Results are read back from the context's sequence, the container and
 * the root view counter. The base URL, selected organization, video engine and flavour are
 * process-wide, so they outlive a single harness.
 */
#include "app/app_main.h"
#include "app/flavor.h"
#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/errors/state_error.h"
#include "core/utils/spawn_guarded.h"
#include "core/http_adapters/http_client.h"
#include "data/database/app_database.h"
#include "domain/all_chats/repositories/pinned_chats_repository.h"
#include "domain/all_chats/usecases/get_folders_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "features/theme/theme_cubit.h"
#include "services/localization/localization_service.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_organizations.h"
#include "features/messenger/messenger_cubit.h"
#include "features/notifications/notifications_cubit.h"
#include "services/notifications/dbus_notification_facility.h"
#include "services/notifications/fake_notification_server.h"
#include "services/video/video_engine.h"
#include "support/debug_hook_recorder.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

// The order matters: completed steps are compared with this list as a whole, and the failure test
// takes its first four entries as the steps done before the fifth throws.
const QStringList allSteps{"UI toolkit", "video engine", "window control", "push messages", "process-wide values",
                           "dependencies", "language", "notifications", "root view"};

// One start-up's surroundings. The callbacks capture this and the context points at the container
// member, so a harness must stay where it was built; a copy would still refer to the first one.
struct Harness {
    DependencyContainer container;
    StartupContext context;
    std::shared_ptr<MemoryPreferencesStore> store = std::make_shared<MemoryPreferencesStore>();
    int rootShown = 0;

    Harness()
    {
        container.makeCurrent();
        context.container = &container;
        context.openPreferences = [this]() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            // Hands out the same store the test holds, so values set before the start are the ones
            // read and the pointers can be compared afterwards.
            co_return std::shared_ptr<PreferencesStore>(store);
        };
        context.showRootView = [this] { ++rootShown; };
    }
};

// Organization 5, signed in: a click on its notification opens the chat.
class SignedInOrganization : public NotificationOrganizations {
public:
    // Only id 5 is known, matching both the stored selection and the organization the notification
    // is shown for.
    bool hasOrganization(qint64 id) const override { return id == 5; }
    bool isSignedIn(qint64 id) const override { return id == 5; }
    QCoro::Task<void> selectOrganization(qint64) override { co_return; }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void stepsRunInOrderAndLeaveTheServicesBehind()
    {
        Harness harness;
        // The surrounding spaces are deliberate: the base URL is expected back trimmed, while the
        // id stored as the text "5" comes back as the number 5.
        harness.store->setString("baseUrl", "  https://chat.example.com ");
        harness.store->setString("selectedOrganizationId", "5");

        runTask(Main::startApp(harness.context));

        QCOMPARE(harness.context.sequence.completedSteps(), allSteps);
        QCOMPARE(harness.rootShown, 1);
        QCOMPARE(AppConstants::baseUrl(), QString("https://chat.example.com"));
        QCOMPARE(AppConstants::selectedOrganizationId(), std::optional<qint64>(5));
        QVERIFY(VideoEngine::isInitialized());
        // The container hands out the very store the process-wide values were read from.
        QCOMPARE(harness.container.get<PreferencesStore>().get(), harness.store.get());
        QVERIFY(harness.container.isBuilt<LocalizationService>());
    }

    void registrationsBuildOnlyWhenLookedUp()
    {
        Harness harness;
        runTask(Main::startApp(harness.context));
        // The one eager holder is built during registration, with what it reads.
        QVERIFY(harness.container.isBuilt<NotificationsCubit>());
        // isBuilt has to be asked before any get of the same type, since a lookup would itself
        // build the object and hide whether registration had.
        QVERIFY(harness.container.isBuilt<MessengerCubit>());
        // With no base URL stored the shared client still builds.
        QVERIFY(harness.container.get<HttpClient>());
        // Comparing the pointers of two lookups tells the lifetimes apart: equal means one shared
        // instance, different means a new object for each lookup, as with the theme cubit below.
        QCOMPARE(harness.container.get<HttpClient>(), harness.container.get<HttpClient>());
        QVERIFY(harness.container.get<ThemeCubit>() != harness.container.get<ThemeCubit>());
        // A use case builds its whole chain; the pinned-chats repository is the one shared repository.
        QVERIFY(harness.container.get<GetFoldersUseCase>() != harness.container.get<GetFoldersUseCase>());
        QCOMPARE(harness.container.get<PinnedChatsRepository>(), harness.container.get<PinnedChatsRepository>());
        QVERIFY(harness.container.get<GetMessagesUseCase>());
        QVERIFY(harness.container.get<GetOwnUserUseCase>());
    }

    void notificationClicksReachTheStartUpInstance()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: run under scripts/test (dbus-run-session)");
        FakeNotificationServer server;
        // The server must be on the bus before start-up runs, because the facility is expected to
        // have found it by the time startApp ends.
        QVERIFY(server.start());
        Harness harness;
        harness.store->setString("selectedOrganizationId", "5");
        // Must be set before startApp, so that clicks are judged against the signed-in
        // organization 5.
        harness.context.overrideDependencies = [](DependencyContainer& c) {
            c.registerLazySingleton<NotificationOrganizations>(
                [](DependencyContainer&) { return std::make_shared<SignedInOrganization>(); });
        };
        runTask(Main::startApp(harness.context));

        auto facility =
            std::dynamic_pointer_cast<DbusNotificationFacility>(harness.container.get<DesktopNotificationFacility>());
        // The cast gives null for another facility type, so the pointer is tested before it is
        // used.
        QVERIFY(facility && facility->isInitialized() && facility->hasServer());

        // Another instance shows; the click reaches the one start-up registered.
        auto another = harness.container.get<LocalNotificationsService>();
        QVERIFY(another != harness.context.notifications);
        MessageEntity message;
        message.id = 42;
        message.recipientId = 7;
        message.subject = "lunch";
        message.displayRecipient = StreamDisplayRecipient{"general"};
        // Recipient 7 and subject "lunch" are what the click must bring back, as chat id 7 and
        // topic "lunch".
        runTask(another->showNotification(message, 5));
        QCOMPARE(server.notifies.size(), 1);
        server.invokeAction(server.notifies.constFirst().id, "default");

        auto messenger = harness.container.get<MessengerCubit>();
        // The click travels over D-Bus and needs the event loop, hence the polling. This check
        // also guards the next line, which dereferences the selected chat.
        QTRY_VERIFY(messenger->state().selectedChat);
        QCOMPARE(messenger->state().selectedChat->chatId, 7);
        QCOMPARE(messenger->state().selectedTopic, std::optional<QString>("lunch"));
    }

    void failingStepStopsTheRestAndReachesTheHook()
    {
        Harness harness;
        harness.context.openPreferences = []() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine,
            // so the error is carried by the task and surfaces when awaited instead of at the
            // call.
            throw StateError("preferences unreadable");
            co_return std::shared_ptr<PreferencesStore>();
        };
        DebugHookRecorder hook;
        bool failed = false;
        // The recorder is created first so that it is in place when the error is reported.
        spawnGuarded(Main::startApp(harness.context), "start-up", [&](std::exception_ptr) { failed = true; });

        QTRY_VERIFY(failed);
        QCOMPARE(hook.descriptions(), QStringList({"StateError: preferences unreadable"}));
        QCOMPARE(harness.context.sequence.failedStep(), QString("process-wide values"));
        // Four steps finished and the fifth failed, so nothing from "dependencies" onwards ran: no
        // store registered, no notifications service and no root view.
        QCOMPARE(harness.context.sequence.completedSteps(), allSteps.mid(0, 4));
        QVERIFY(!harness.container.isRegistered<PreferencesStore>());
        QVERIFY(!harness.context.notifications);
        QCOMPARE(harness.rootShown, 0);
    }

    void rootViewFailureIsTheLastStepsError()
    {
        Harness harness;
        harness.context.showRootView = [] { throw StateError("no window"); };
        // runTask rethrows the task's error here, so the exception from the last callback must
        // pass through startApp with its message unchanged.
        QCOMPARE(thrownMessage([&] { runTask(Main::startApp(harness.context)); }), QString("no window"));
        QCOMPARE(harness.context.sequence.failedStep(), QString("root view"));
    }

    void videoEngineInitialisesOnce()
    {
        VideoEngine::ensureInitialized();
        // The repeated call must be harmless, also when an earlier test's start-up has already
        // initialised the engine in this process.
        VideoEngine::ensureInitialized();
        QVERIFY(VideoEngine::isInitialized());
    }

    void flavour()
    {
        QCOMPARE(Flavor::current(), Flavor::prod);
        QVERIFY(!Flavor::isStage());
        QCOMPARE(Flavor::text(Flavor::prod), QString("Flavor.prod"));
        Flavor::setCurrent(Flavor::stage);
        QVERIFY(Flavor::isStage());
        QCOMPARE(Flavor::text(Flavor::current()), QString("Flavor.stage"));
        // Puts the process-wide flavour back, so that code running later in this process does not
        // see stage.
        Flavor::setCurrent(Flavor::prod);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
