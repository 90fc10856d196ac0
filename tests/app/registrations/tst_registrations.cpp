/*
 * Runs the program's whole registration against in-memory stores and checks the result from
 * several sides: what gets built early, the kind of each listed type, which interfaces lead to one
 * shared object, and whether a real request leaves through the shared client. Each test makes its
 * own Wiring, so the record of built objects starts afresh, while the base URL in AppConstants is
 * static and outlives a test. Tests that need a server start a local one first and pass its
 * address on.
 */
#include "core/config/app_constants.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "app/registrations/injection.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "domain/all_chats/repositories/pinned_chats_repository.h"
#include "domain/auth/repositories/auth_repository.h"
#include "domain/messages/repositories/messages_repository.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "core/http_interceptors/logout_hook.h"
#include "features/auth/auth_cubit.h"
#include "features/call/call_cubit.h"
#include "features/channels/channels_cubit.h"
#include "features/drafts/drafts_cubit.h"
#include "features/logs/logs_cubit.h"
#include "services/real_time/real_time_service.h"
#include "features/messenger/messenger_cubit.h"
#include "features/organizations/organizations_cubit.h"
#include "features/profile/profile_cubit.h"
#include "features/real_time/real_time_cubit.h"
#include "services/organizations/organization_switcher_service.h"
#include "features/settings/settings_cubit.h"
#include "features/theme/theme_cubit.h"
#include "navigation/app_shell_controller.h"
#include "core/logger/app_logger.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "core/token_storage/token_storage.h"
#include "services/token_storage/secure_store.h"
#include "services/token_storage/secure_token_storage.h"
#include "features/notifications/notifications_cubit.h"
#include "services/notifications/local_notifications_service.h"
#include "support/dev_server_fixture.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

using Kind = DependencyContainer::Kind;

// A container filled by the program's own registration run, over an
// in-memory preference store and credential store.
struct Wiring {
    DependencyContainer container;
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();

    explicit Wiring(const QString& baseUrl = {})
    {
        container.makeCurrent();
        // Stored before AppConstants::init, which gets this same store; written later, the address
        // would miss that call. With the default empty string the key stays absent.
        if (!baseUrl.isEmpty())
            preferences->setString(AppConstants::baseUrlKey, baseUrl);
        runTask(AppConstants::init(*preferences));
        // Runs before the SecureStore registration below, which is there to take the place of the
        // program's own. No SecureStore has been built by then, since only three objects exist
        // after this run.
        runTask(configureDependencies(container, preferences));
        // The platform keychain stays out of unit tests.
        container.registerLazySingleton<SecureStore>(
            [](DependencyContainer&) { return std::make_shared<MemorySecureStore>(); });
    }
};

template <typename T>
Kind kindOf(DependencyContainer& c)
{
    return c.kindOf<T>();
}

// One expectation of the kind table. The name serves only the failure message and is not tied to
// the type, so a new row must name the same type in both places.
struct KindRow {
    const char* name;
    Kind expected;
    Kind (*actual)(DependencyContainer&);
};

} // namespace

class TestRegistrations : public QObject {
    Q_OBJECT

private slots:
    void registrationBuildsOnlyThePreferenceStoreAndTheLogFile()
    {
        // Declared before the wiring, so the server is destroyed after it and its address is known
        // when the preferences are filled.
        DevServerFixture server;
        Wiring wiring(server.url());

        // The exact list and its order are compared: a registration that looks up one more object
        // while it runs adds a name here and fails the test.
        QCOMPARE(wiring.container.creationOrder(),
                 (QStringList{QStringLiteral("PreferencesStore"), QStringLiteral("AppLogger"), QStringLiteral("LogsCubit")}));
        QCOMPARE(wiring.container.get<PreferencesStore>().get(), wiring.preferences.get());
        // Lets the event loop run for 50 ms so that a request started by the registrations could
        // arrive; reading the log at once could miss it.
        QTest::qWait(50);
        QVERIFY(server.server->requestLog().isEmpty());
        QVERIFY(!wiring.container.isBuilt<AuthCubit>());
    }

    void theLogoutHookReachesTheAuthorizationHolderLate()
    {
        Wiring wiring;
        // Getting the hook must leave AuthCubit unbuilt; the hook finds it only when a trigger
        // calls for it.
        auto hook = wiring.container.get<LogoutHook>();
        QVERIFY(!wiring.container.isBuilt<AuthCubit>());
        // The first trigger below names another host and is ignored; the second names this one and
        // matches in spite of its trailing slash.
        AppConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:9"));

        // A refused credential of an organization not on screen signs nobody out.
        runTask(hook->trigger(QStringLiteral("http://127.0.0.2:9")));
        QVERIFY(!wiring.container.isBuilt<AuthCubit>());
        runTask(hook->trigger(QStringLiteral("http://127.0.0.1:9/")));

        // The base URL is static, so it is cleared ahead of the checks: a failing QVERIFY returns
        // from the test at once and would leave it set for the next one.
        AppConstants::setBaseUrl(QString());
        QVERIFY(wiring.container.isBuilt<AuthCubit>());
        QVERIFY(!wiring.container.get<AuthCubit>()->isAuthorized());
    }

    void kindsFollowTheTables()
    {
        Wiring wiring;
        const KindRow rows[] = {
            {"HttpClientFactory", Kind::Factory, kindOf<HttpClientFactory>},
            {"AppShellController", Kind::LazySingleton, kindOf<AppShellController>},
            {"AppDatabase", Kind::LazySingleton, kindOf<AppDatabase>},
            {"AppLogger", Kind::LazySingleton, kindOf<AppLogger>},
            {"PreferencesStore", Kind::AsyncSingleton, kindOf<PreferencesStore>},
            {"PerOrganizationHttpClientFactory", Kind::LazySingleton, kindOf<PerOrganizationHttpClientFactory>},
            {"TokenStorage", Kind::LazySingleton, kindOf<TokenStorage>},
            {"MessagesRepository", Kind::Factory, kindOf<MessagesRepository>},
            {"GetMessagesUseCase", Kind::Factory, kindOf<GetMessagesUseCase>},
            {"ThemeCubit", Kind::Factory, kindOf<ThemeCubit>},
            {"SettingsCubit", Kind::Factory, kindOf<SettingsCubit>},
            {"OrganizationsDao", Kind::Factory, kindOf<OrganizationsDao>},
            {"HttpClient", Kind::LazySingleton, kindOf<HttpClient>},
            {"PinnedChatsRepository", Kind::LazySingleton, kindOf<PinnedChatsRepository>},
            {"MultiPollingService", Kind::LazySingleton, kindOf<MultiPollingService>},
            {"RealTimeCubit", Kind::LazySingleton, kindOf<RealTimeCubit>},
            {"AuthCubit", Kind::LazySingleton, kindOf<AuthCubit>},
            {"AuthRepository", Kind::LazySingleton, kindOf<AuthRepository>},
            {"ProfileCubit", Kind::LazySingleton, kindOf<ProfileCubit>},
            {"OrganizationSwitcherService", Kind::LazySingleton, kindOf<OrganizationSwitcherService>},
            {"OrganizationsCubit", Kind::LazySingleton, kindOf<OrganizationsCubit>},
            {"ChatCubit", Kind::Factory, kindOf<ChatCubit>},
            {"ChannelChatCubit", Kind::Factory, kindOf<ChannelChatCubit>},
            {"MessengerCubit", Kind::LazySingleton, kindOf<MessengerCubit>},
            {"LogsCubit", Kind::EagerSingleton, kindOf<LogsCubit>},
            {"CallCubit", Kind::Factory, kindOf<CallCubit>},
            {"DraftsCubit", Kind::LazySingleton, kindOf<DraftsCubit>},
            {"ChannelsCubit", Kind::Factory, kindOf<ChannelsCubit>},
            {"RealTimeService", Kind::LazySingleton, kindOf<RealTimeService>},
            {"NotificationsCubit", Kind::LazySingleton, kindOf<NotificationsCubit>},
            {"LocalNotificationsService", Kind::Factory, kindOf<LocalNotificationsService>},
            {"DesktopNotificationFacility", Kind::LazySingleton, kindOf<DesktopNotificationFacility>},
        };
        // A mismatch ends the test at that row and prints its name, so rows further down stay
        // unchecked in that run.
        for (const KindRow& row : rows)
            QVERIFY2(row.actual(wiring.container) == row.expected, row.name);
    }

    // Escape reaches the one messenger holder.
    void chatSelectionIsTheMessenger()
    {
        Wiring wiring;
        auto messenger = wiring.container.get<MessengerCubit>();
        // The cast gives the address of the base part, which can differ from the object's own;
        // comparing the two as the same base type is what proves one object.
        QCOMPARE(static_cast<ChatSelection*>(messenger.get()), wiring.container.get<ChatSelection>().get());
        QCOMPARE(static_cast<MessengerChats*>(messenger.get()), wiring.container.get<MessengerChats>().get());
        QCOMPARE(wiring.container.get<MessengerCubit>().get(), messenger.get());
    }

    // The shell's start-up load fills the list the drafts page shows.
    void draftsLoaderIsTheDraftsHolder()
    {
        Wiring wiring;
        auto drafts = wiring.container.get<DraftsCubit>();
        // Equal only if the interface lookup leads back to this holder; a second instance would
        // load a list of its own.
        QCOMPARE(static_cast<DraftsLoader*>(drafts.get()), wiring.container.get<DraftsLoader>().get());
        QVERIFY(wiring.container.get<CallCubit>() != wiring.container.get<CallCubit>());
        QVERIFY(wiring.container.get<ChannelsCubit>());
    }

    void tokenStorageIsTheSecureOne()
    {
        Wiring wiring;
        auto storage = wiring.container.get<TokenStorage>();
        // The cast yields null for any unrelated implementation, so this pins the concrete class
        // behind the interface.
        QVERIFY(dynamic_cast<SecureTokenStorage*>(storage.get()));
        QCOMPARE(wiring.container.get<TokenStorage>().get(), storage.get());
    }

    void factoriesGiveANewObjectPerLookup()
    {
        Wiring wiring;
        auto& c = wiring.container;
        QVERIFY(c.get<GetMessagesUseCase>() != c.get<GetMessagesUseCase>());
        QVERIFY(c.get<MessagesRepository>() != c.get<MessagesRepository>());
        QVERIFY(c.get<ThemeCubit>() != c.get<ThemeCubit>());
        QCOMPARE(c.get<HttpClient>().get(), c.get<HttpClient>().get());
    }

    void messagesRepositoryGoesThroughTheSharedClient()
    {
        DevServerFixture server;
        Wiring wiring(server.url());
        // The credential is saved under the address the wiring took as base URL, before the first
        // request goes out.
        runTask(wiring.container.get<TokenStorage>()->saveToken(server.url(), server.demoUser->email,
                                                                 server.demoUser->apiKey));
        auto repository = wiring.container.get<MessagesRepository>();

        auto request = SingleMessageRequestEntity{42, false};
        // Only the sending matters: the server logs the request even when it answers with an
        // error, so the exception is swallowed and the count below decides.
        try {
            runTask(repository->getMessageById(request));
        } catch (const std::exception&) {
            // No such message: the server refuses, which is fine here.
        }

        const auto seen = server.server->requestsTo(QStringLiteral("/api/v1/messages/42"));
        // Exactly one request for id 42: zero would mean it went elsewhere, two that it was
        // repeated.
        QCOMPARE(seen.size(), 1);
        // The test never looks up HttpClient itself, so it must have been built on behalf of the
        // objects used above.
        QVERIFY(wiring.container.isBuilt<HttpClient>());
    }
};

QTEST_GUILESS_MAIN(TestRegistrations)
#include "tst_registrations.moc"
