/*
 * Fills the container with builders that tie each interface to its implementation and its
 * collaborators. Apart from the preference store, the functions shown here build nothing: they
 * store lambdas that run on lookup, so a type may be named before the group that registers it has
 * run. A lookup then pulls in its whole chain, for example GetMessagesUseCase, MessagesRepository,
 * MessagesDataSource and the shared HttpClient. Use cases are factories, while objects that have
 * to be shared, such as the database, the HTTP client and the sign-in holder, are lazy singletons.
 */
#include "core/dependency_injection/injection.h"

#include "app/registrations/message_content_registrations.h"

#include "app/holders/real_time_connections.h"
#include "data/auth/datasources/auth_remote_data_source_impl.h"
#include "data/auth/repositories_impl/auth_repository_impl.h"
#include "data/organizations/datasources/organizations_data_source.h"
#include "data/organizations/datasources/organizations_local_data_source.h"
#include "data/organizations/repositories_impl/organizations_repository_impl.h"
#include "domain/auth/usecases/delete_csrftoken_use_case.h"
#include "domain/auth/usecases/delete_session_id_use_case.h"
#include "domain/auth/usecases/delete_token_use_case.h"
#include "domain/auth/usecases/fetch_api_key_use_case.h"
#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/auth/usecases/save_csrftoken_use_case.h"
#include "domain/auth/usecases/save_session_id_use_case.h"
#include "domain/auth/usecases/save_token_use_case.h"
#include "domain/organizations/usecases/add_organization_use_case.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "domain/organizations/usecases/get_organization_by_id_use_case.h"
#include "domain/organizations/usecases/get_organization_settings_use_case.h"
#include "domain/organizations/usecases/remove_organization_use_case.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "domain/organizations/usecases/update_stream_settings_use_case.h"
#include "domain/organizations/usecases/watch_organizations_use_case.h"
#include "features/auth/auth_cubit.h"
#include "features/real_time/real_time_cubit.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection_factory_impl.h"
#include "services/real_time/real_time_repository_factory.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "data/all_chats/dao/folder_dao.h"
#include "data/all_chats/dao/folder_item_dao.h"
#include "data/all_chats/dao/pinned_chats_dao.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "data/database/app_database.h"
#include "domain/channels/usecases/create_channel_use_case.h"
#include "domain/channels/usecases/get_channel_by_id_use_case.h"
#include "domain/channels/usecases/get_channel_members_use_case.h"
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"
#include "domain/channels/usecases/get_topics_use_case.h"
#include "domain/channels/usecases/update_subscription_settings_use_case.h"
#include "domain/channels/usecases/update_topic_muting_use_case.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "data/channels/datasources/channels_data_source_impl.h"
#include "data/channels/repositories_impl/channels_repository_impl.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"
#include "domain/messages/usecases/delete_message_use_case.h"
#include "domain/messages/usecases/get_message_by_id_use_case.h"
#include "domain/messages/usecases/get_message_readers_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_narrow_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "domain/users/usecases/get_user_presence_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "domain/users/usecases/set_typing_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "domain/users/usecases/add_recent_dm_use_case.h"
#include "domain/users/usecases/get_recent_dms_use_case.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "domain/messages/usecases/upload_file_use_case.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/dao/recent_dm_dao.h"
#include "data/users/datasources/recent_dm_data_source.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/recent_dm_repository_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/repositories_impl/folder_membership_repository_impl.h"
#include "data/all_chats/repositories_impl/folder_repository_impl.h"
#include "data/all_chats/repositories_impl/pinned_chats_repository_impl.h"
#include "data/corvane/datasources/corvane_services_data_source_impl.h"
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"
#include "domain/all_chats/usecases/add_folder_use_case.h"
#include "domain/all_chats/usecases/delete_folder_use_case.h"
#include "domain/all_chats/usecases/get_all_folders_items_use_case.h"
#include "domain/all_chats/usecases/get_folder_ids_for_chat_use_case.h"
#include "domain/all_chats/usecases/get_folders_use_case.h"
#include "domain/all_chats/usecases/get_members_for_folder_use_case.h"
#include "domain/all_chats/usecases/get_pinned_chats_use_case.h"
#include "domain/all_chats/usecases/pin_chat_use_case.h"
#include "domain/all_chats/usecases/remove_all_memberships_for_folder_use_case.h"
#include "domain/all_chats/usecases/set_folders_for_chat_use_case.h"
#include "domain/all_chats/usecases/unpin_chat_use_case.h"
#include "domain/all_chats/usecases/update_folder_use_case.h"
#include "domain/all_chats/usecases/update_pinned_chat_order_use_case.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"
#include "domain/corvane/usecases/get_services_use_case.h"
#include "data/organizations/dao/organizations_dao.h"
#include "app/holders/organization_list.h"
#include "app/holders/own_profile.h"
#include "features/organizations/organizations_cubit.h"
#include "features/profile/profile_cubit.h"
#include "services/organizations/organization_switcher_service.h"
#include "features/settings/settings_cubit.h"
#include "features/theme/theme_cubit.h"
#include "core/utils/url_launcher.h"
#include "services/localization/localization_service.h"
#include "navigation/app_shell_controller.h"
#include "services/logger/app_logger.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/session_notification_facility.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/token_storage/keychain_secure_store.h"
#include "services/token_storage/secure_token_storage.h"

namespace {

// A use case built over the one collaborator it calls.
template <typename UseCase, typename Collaborator>
void registerUseCase(DependencyContainer& c)
{
    // The collaborator is fetched when the use case is looked up, not when it is registered, so a
    // missing registration shows up as a StateError at that lookup. Whether two use cases share a
    // collaborator depends on its own kind: a factory gives each a new one, a singleton gives both
    // the same one.
    c.registerFactory<UseCase>([](DependencyContainer& c) { return std::make_shared<UseCase>(c.get<Collaborator>()); });
}


QCoro::Task<void> signOut(DependencyContainer& container)
{
    // The local reference keeps the holder alive while logout is suspended, even if the container
    // lets go of its own meanwhile.
    std::shared_ptr<AuthCubit> auth = container.get<AuthCubit>();
    co_await auth->logout();
}

// The container is used as soon as the body runs, so it must still exist when the switcher calls
// back. As in signOut, the lookup happens at call time and builds AuthCubit if nobody has asked
// for it yet.
QCoro::Task<void> refreshAuthorization(DependencyContainer& container)
{
    std::shared_ptr<AuthCubit> auth = container.get<AuthCubit>();
    co_await auth->refreshAuthorizationForCurrentOrganization();
}

void registerCore(DependencyContainer& c)
{
    // LogoutHook is registered later, in registerPlatform; that works because this lambda runs on
    // lookup. Both arguments are singletons, so two HttpClientFactory objects still share one
    // logger and one hook.
    c.registerFactory<HttpClientFactory>([](DependencyContainer& c) {
        return std::make_shared<HttpClientFactory>(c.get<AppLogger>(), c.get<LogoutHook>());
    });
    // The DAOs are rebuilt on every lookup but are all handed this one object. It is constructed
    // at the first lookup that reaches it, so an exception from its constructor surfaces there and
    // not during registration.
    c.registerLazySingleton<AppDatabase>([](DependencyContainer&) { return std::make_shared<AppDatabase>(); });
    c.registerLazySingleton<AppLogger>([](DependencyContainer&) { return std::make_shared<AppLogger>(); });
    c.registerLazySingleton<AppShellController>(
        [](DependencyContainer&) { return std::make_shared<AppShellController>(); });
}

void registerPlatform(DependencyContainer& c)
{
    // Registered under the interface, and lookups match the exact type: get<SecureStore>() works,
    // while get<KeychainSecureStore>() throws StateError. The result is converted to the interface
    // pointer before the container erases it to void, which keeps the later cast back valid.
    c.registerLazySingleton<SecureStore>([](DependencyContainer&) { return std::make_shared<KeychainSecureStore>(); });
    c.registerLazySingleton<DesktopNotificationFacility>(
        [](DependencyContainer&) { return std::make_shared<SessionNotificationFacility>(); });
    c.registerLazySingleton<LocalizationService>(
        [](DependencyContainer&) { return std::make_shared<LocalizationService>(); });
    // Takes the logger but not the LogoutHook that HttpClientFactory receives, so clients made
    // this way are not handed the hook by this wiring. The real-time connection factory is built
    // over it.
    c.registerLazySingleton<PerOrganizationHttpClientFactory>(
        [](DependencyContainer& c) { return std::make_shared<PerOrganizationHttpClientFactory>(c.get<AppLogger>()); });
    // The shared client's 401/403/419 handling signs out through the
    // authorization holder, looked up only when it happens: the holder itself
    // is built over that client.
    c.registerLazySingleton<LogoutHook>([](DependencyContainer& c) {
        // The handler is set before the hook is returned, so no caller can get the hook from the
        // container without it.
        auto hook = std::make_shared<LogoutHook>();
        // Holds the container's address and does nothing with it until the hook fires. The
        // container owns the hook, so the address stays good for as long as nobody keeps the hook
        // beyond the container's life.
        hook->setHandler([container = &c]() { return signOut(*container); });
        return hook;
    });
    c.registerLazySingleton<UrlLauncher>([](DependencyContainer&) { return std::make_shared<DesktopUrlLauncher>(); });
}

void registerLocalStore(DependencyContainer& c)
{
    // One instance serves the sign-in repository, the token-reading use cases, the shared HTTP
    // client and the real-time connections, so they all read and change tokens through the same
    // object.
    c.registerLazySingleton<TokenStorage>(
        [](DependencyContainer& c) { return std::make_shared<SecureTokenStorage>(c.get<SecureStore>()); });
    // Two callers get two different DAO objects over the one AppDatabase. Anything kept in a DAO's
    // own members would therefore not be seen by the other caller.
    c.registerFactory<FolderDao>([](DependencyContainer& c) { return std::make_shared<FolderDao>(c.get<AppDatabase>()); });
    c.registerFactory<FolderItemDao>(
        [](DependencyContainer& c) { return std::make_shared<FolderItemDao>(c.get<AppDatabase>()); });
    c.registerFactory<PinnedChatsDao>(
        [](DependencyContainer& c) { return std::make_shared<PinnedChatsDao>(c.get<AppDatabase>()); });
    c.registerFactory<OrganizationsDao>(
        [](DependencyContainer& c) { return std::make_shared<OrganizationsDao>(c.get<AppDatabase>()); });
    // Each local data source gets a DAO of its own. A lookup of FolderLocalDataSource thus makes
    // two new objects, the source and its FolderDao, and reuses the database.
    c.registerFactory<FolderLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<FolderLocalDataSource>(c.get<FolderDao>()); });
    c.registerFactory<FolderMembershipLocalDataSource>([](DependencyContainer& c) {
        return std::make_shared<FolderMembershipLocalDataSource>(c.get<FolderItemDao>());
    });
    c.registerFactory<PinnedChatsLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<PinnedChatsLocalDataSource>(c.get<PinnedChatsDao>()); });
}

void registerChatServer(DependencyContainer& c)
{
    // HttpClient is registered at the end of the run, in registerHolders. The first lookup that
    // reaches it builds it; the other server data sources that name it are then given the same
    // client.
    c.registerFactory<MessagesDataSource>(
        [](DependencyContainer& c) { return std::make_shared<MessagesDataSourceImpl>(c.get<HttpClient>()); });
    c.registerFactory<UsersRemoteDataSource>(
        [](DependencyContainer& c) { return std::make_shared<UsersRemoteDataSourceImpl>(c.get<HttpClient>()); });
    // The UsersRemoteDataSource made here is a different object from the one UsersRepository gets,
    // since the type is a factory. What the two have in common is the HttpClient below them.
    c.registerFactory<MessagesRepository>([](DependencyContainer& c) {
        return std::make_shared<MessagesRepositoryImpl>(c.get<MessagesDataSource>(), c.get<UsersRemoteDataSource>());
    });
    c.registerFactory<UsersRepository>(
        [](DependencyContainer& c) { return std::make_shared<UsersRepositoryImpl>(c.get<UsersRemoteDataSource>()); });
    // The recent direct-message chain runs from repository to data source to DAO to AppDatabase.
    // It does not name HttpClient, so resolving it does not build the client.
    c.registerFactory<RecentDmDao>([](DependencyContainer& c) { return std::make_shared<RecentDmDao>(c.get<AppDatabase>()); });
    c.registerFactory<RecentDmLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<RecentDmLocalDataSource>(c.get<RecentDmDao>()); });
    c.registerFactory<RecentDmRepository>(
        [](DependencyContainer& c) { return std::make_shared<RecentDmRepositoryImpl>(c.get<RecentDmLocalDataSource>()); });
    // MessagesRepository is a factory, so looking up SendMessageUseCase and DeleteMessageUseCase
    // makes two repositories and four data sources over one HttpClient. State that several use
    // cases must share cannot live in the repository object unless its registration becomes a
    // singleton.
    registerUseCase<AddEmojiReactionUseCase, MessagesRepository>(c);
    registerUseCase<DeleteMessageUseCase, MessagesRepository>(c);
    registerUseCase<GetMessageByIdUseCase, MessagesRepository>(c);
    registerUseCase<GetMessageReadersUseCase, MessagesRepository>(c);
    registerUseCase<GetMessagesUseCase, MessagesRepository>(c);
    registerUseCase<RemoveEmojiReactionUseCase, MessagesRepository>(c);
    registerUseCase<SendMessageUseCase, MessagesRepository>(c);
    registerUseCase<UpdateMessageUseCase, MessagesRepository>(c);
    registerUseCase<UpdateMessagesFlagsNarrowUseCase, MessagesRepository>(c);
    registerUseCase<UpdateMessagesFlagsUseCase, MessagesRepository>(c);
    // These follow the same pattern with one data source less: each lookup makes a use case, a
    // UsersRepository and a UsersRemoteDataSource.
    registerUseCase<GetAllPresencesUseCase, UsersRepository>(c);
    registerUseCase<GetOwnUserUseCase, UsersRepository>(c);
    registerUseCase<GetUserByIdUseCase, UsersRepository>(c);
    registerUseCase<GetUserPresenceUseCase, UsersRepository>(c);
    registerUseCase<GetUsersUseCase, UsersRepository>(c);
    registerUseCase<SetTypingUseCase, UsersRepository>(c);
    registerUseCase<UpdatePresenceUseCase, UsersRepository>(c);
    registerUseCase<UploadFileUseCase, MessagesRepository>(c);
    registerUseCase<AddRecentDmUseCase, RecentDmRepository>(c);
    registerUseCase<GetRecentDmsUseCase, RecentDmRepository>(c);
}

void registerChannelsAndDrafts(DependencyContainer& c)
{
    // Channels and drafts have separate repositories and data sources, layered like those for
    // messages, so either can be rewired without touching the other. They meet in the shared
    // HttpClient.
    c.registerFactory<ChannelsDataSource>(
        [](DependencyContainer& c) { return std::make_shared<ChannelsDataSourceImpl>(c.get<HttpClient>()); });
    c.registerFactory<ChannelsRepository>(
        [](DependencyContainer& c) { return std::make_shared<ChannelsRepositoryImpl>(c.get<ChannelsDataSource>()); });
    c.registerFactory<DraftsRemoteDataSource>(
        [](DependencyContainer& c) { return std::make_shared<DraftsRemoteDataSourceImpl>(c.get<HttpClient>()); });
    c.registerFactory<DraftsRepository>(
        [](DependencyContainer& c) { return std::make_shared<DraftsRepositoryImpl>(c.get<DraftsRemoteDataSource>()); });
    // The second type argument picks the repository. One that does not fit the use case's
    // constructor fails to compile, whereas one that is not registered is noticed only when the
    // use case is looked up.
    registerUseCase<CreateChannelUseCase, ChannelsRepository>(c);
    registerUseCase<GetChannelByIdUseCase, ChannelsRepository>(c);
    registerUseCase<GetChannelMembersUseCase, ChannelsRepository>(c);
    registerUseCase<GetSubscribedChannelsUseCase, ChannelsRepository>(c);
    registerUseCase<GetTopicsUseCase, ChannelsRepository>(c);
    registerUseCase<UpdateSubscriptionSettingsUseCase, ChannelsRepository>(c);
    registerUseCase<UpdateTopicMutingUseCase, ChannelsRepository>(c);
    registerUseCase<CreateDraftsUseCase, DraftsRepository>(c);
    registerUseCase<DeleteDraftUseCase, DraftsRepository>(c);
    registerUseCase<EditDraftUseCase, DraftsRepository>(c);
    registerUseCase<GetDraftsUseCase, DraftsRepository>(c);
}

void registerRealTime(DependencyContainer& c)
{
    c.registerLazySingleton<RealTimeRepositoryFactory>(
        [](DependencyContainer&) { return std::make_shared<RealTimeRepositoryFactory>(); });
    // C++ does not fix the order in which function arguments are evaluated, so no builder may rely
    // on another of these three having run first. All three are finished before the connection
    // factory is recorded, and so they are released after it.
    c.registerLazySingleton<RealTimeConnectionFactory>([](DependencyContainer& c) {
        return std::make_shared<RealTimeConnectionFactoryImpl>(c.get<TokenStorage>(),
                                                               c.get<PerOrganizationHttpClientFactory>(),
                                                               c.get<RealTimeRepositoryFactory>());
    });
    // AuthCubit's builder asks for this service, so this builder must not ask for AuthCubit,
    // directly or through a collaborator: the lookup would come back to an entry still being built
    // and throw StateError. The collaborators named here lead to the database, the token storage
    // and the logger instead.
    c.registerLazySingleton<MultiPollingService>([](DependencyContainer& c) {
        return std::make_shared<MultiPollingService>(
            c.get<GetAllOrganizationsUseCase>(), c.get<GetTokenUseCase>(), c.get<GetCsrftokenUseCase>(),
            c.get<GetSessionIdUseCase>(), c.get<RealTimeConnectionFactory>(),
            c.get<UpdateOrganizationMeetingUrlUseCase>(), c.get<UpdateStreamSettingsUseCase>());
    });
    // This entry and RealTimeConnections are two registrations for one object. Whichever is looked
    // up first, the cubit is built once; the creation list then holds one reference for each entry
    // that was resolved.
    c.registerLazySingleton<RealTimeCubit>(
        [](DependencyContainer& c) { return std::make_shared<RealTimeCubit>(c.get<MultiPollingService>()); });
    // The shell reaches the same holder through the interface it needs.
    c.registerLazySingleton<RealTimeConnections>(
        [](DependencyContainer& c) { return std::shared_ptr<RealTimeConnections>(c.get<RealTimeCubit>()); });
}

// Sign-in, the organizations store and their use cases. Every store class is
// a factory; the sign-in repository is one instance.
void registerAccounts(DependencyContainer& c)
{
    c.registerFactory<OrganizationsLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<OrganizationsLocalDataSource>(c.get<OrganizationsDao>()); });
    c.registerFactory<OrganizationsDataSource>(
        [](DependencyContainer&) { return std::make_shared<OrganizationsDataSource>(); });
    // Both data sources are new for each repository. The shared part is AppDatabase, reached
    // through the OrganizationsDao that registerLocalStore registers.
    c.registerFactory<OrganizationsRepository>([](DependencyContainer& c) {
        return std::make_shared<OrganizationsRepositoryImpl>(c.get<OrganizationsLocalDataSource>(),
                                                             c.get<OrganizationsDataSource>());
    });
    // AuthCubit and OrganizationsCubit each receive an AddOrganizationUseCase, and these are
    // separate objects with separate repositories. A change made through one cannot be assumed to
    // be held in the other's repository object; the database is what they have in common.
    registerUseCase<WatchOrganizationsUseCase, OrganizationsRepository>(c);
    registerUseCase<GetAllOrganizationsUseCase, OrganizationsRepository>(c);
    registerUseCase<GetOrganizationByIdUseCase, OrganizationsRepository>(c);
    registerUseCase<AddOrganizationUseCase, OrganizationsRepository>(c);
    registerUseCase<RemoveOrganizationUseCase, OrganizationsRepository>(c);
    registerUseCase<GetOrganizationSettingsUseCase, OrganizationsRepository>(c);
    registerUseCase<UpdateOrganizationMeetingUrlUseCase, OrganizationsRepository>(c);
    registerUseCase<UpdateStreamSettingsUseCase, OrganizationsRepository>(c);

    // Sign-in requests use the shared HttpClient, the one whose LogoutHook leads back to
    // AuthCubit.
    c.registerFactory<AuthRemoteDataSource>(
        [](DependencyContainer& c) { return std::make_shared<AuthRemoteDataSourceImpl>(c.get<HttpClient>()); });
    // As a singleton it receives one AuthRemoteDataSource for good, although that type is a
    // factory. The use cases below that name AuthRepository all get this instance.
    c.registerLazySingleton<AuthRepository>([](DependencyContainer& c) {
        return std::make_shared<AuthRepositoryImpl>(c.get<AuthRemoteDataSource>(), c.get<TokenStorage>());
    });
    // Fetching, saving and deleting go through AuthRepository, so the first lookup among these
    // seven also builds the shared HttpClient, by way of AuthRemoteDataSource.
    registerUseCase<FetchApiKeyUseCase, AuthRepository>(c);
    registerUseCase<SaveTokenUseCase, AuthRepository>(c);
    registerUseCase<DeleteTokenUseCase, AuthRepository>(c);
    registerUseCase<SaveSessionIdUseCase, AuthRepository>(c);
    registerUseCase<DeleteSessionIdUseCase, AuthRepository>(c);
    registerUseCase<SaveCsrftokenUseCase, AuthRepository>(c);
    registerUseCase<DeleteCsrftokenUseCase, AuthRepository>(c);
    // Reading bypasses AuthRepository and takes the TokenStorage instance that repository was also
    // given. This keeps HttpClient out of the chain, so MultiPollingService can be built with its
    // token readers without building the shared client.
    registerUseCase<GetTokenUseCase, TokenStorage>(c);
    registerUseCase<GetCsrftokenUseCase, TokenStorage>(c);
    registerUseCase<GetSessionIdUseCase, TokenStorage>(c);

    // What this builder looks up is complete before AuthCubit is recorded, so at teardown the
    // container drops AuthCubit ahead of its singletons. HttpClient is among them, which is why
    // LogoutHook must not fetch AuthCubit while it is being built: HttpClient, HttpClientFactory,
    // LogoutHook, AuthCubit and HttpClient again would form a cycle and throw.
    c.registerLazySingleton<AuthCubit>([](DependencyContainer& c) {
        // The values are matched by position, so their order has to follow AuthCubitDependencies.
        // A braced list is evaluated from left to right, so PreferencesStore is looked up first
        // and UrlLauncher last.
        AuthCubitDependencies deps{
            c.get<PreferencesStore>(),        c.get<FetchApiKeyUseCase>(),      c.get<SaveTokenUseCase>(),
            c.get<GetTokenUseCase>(),         c.get<DeleteTokenUseCase>(),      c.get<MultiPollingService>(),
            c.get<UpdatePresenceUseCase>(),   c.get<GetOrganizationSettingsUseCase>(),
            c.get<SaveSessionIdUseCase>(),    c.get<DeleteSessionIdUseCase>(),  c.get<SaveCsrftokenUseCase>(),
            c.get<GetCsrftokenUseCase>(),     c.get<GetSessionIdUseCase>(),     c.get<DeleteCsrftokenUseCase>(),
            c.get<AddOrganizationUseCase>(),  c.get<GetOrganizationByIdUseCase>(),
            c.get<GetAllOrganizationsUseCase>(), c.get<HttpClient>(),        c.get<UrlLauncher>(),
        };
        return std::make_shared<AuthCubit>(std::move(deps));
    });
    // The conversion to the interface happens here, before the pointer is erased to void. Casting
    // an erased AuthCubit pointer straight to AuthorizationSource would go wrong if that base did
    // not lie at the start of the object.
    c.registerLazySingleton<AuthorizationSource>(
        [](DependencyContainer& c) { return std::shared_ptr<AuthorizationSource>(c.get<AuthCubit>()); });
}

void registerOrganizationHolders(DependencyContainer& c)
{
    // A singleton, because OrganizationsCubit and the OwnProfile entry have to see the same
    // profile. The two use cases are made for it alone.
    c.registerLazySingleton<ProfileCubit>([](DependencyContainer& c) {
        return std::make_shared<ProfileCubit>(c.get<GetOwnUserUseCase>(), c.get<UpdatePresenceUseCase>());
    });
    // Asking for OwnProfile builds ProfileCubit if needed and returns that same object seen
    // through the interface.
    c.registerLazySingleton<OwnProfile>(
        [](DependencyContainer& c) { return std::shared_ptr<OwnProfile>(c.get<ProfileCubit>()); });
    // The switcher re-evaluates the sign-in through the authorization holder,
    // which is built over the switcher's own collaborators: looked up late.
    c.registerLazySingleton<OrganizationSwitcherService>([](DependencyContainer& c) {
        // The switcher gets a callback instead of the holder, so building it does not build
        // AuthCubit. The callback returns the task, which lets the switcher wait for the refresh
        // to end.
        return std::make_shared<OrganizationSwitcherService>(
            c.get<PreferencesStore>(), [container = &c]() { return refreshAuthorization(*container); });
    });
    // Joins holders that others use too: MultiPollingService is the instance AuthCubit receives,
    // and ProfileCubit is the one behind OwnProfile. The three delete use cases are new objects
    // but act on the single AuthRepository. As with AuthCubit, the list is matched by position.
    c.registerLazySingleton<OrganizationsCubit>([](DependencyContainer& c) {
        OrganizationsCubitDependencies deps{
            c.get<WatchOrganizationsUseCase>(), c.get<AddOrganizationUseCase>(),
            c.get<GetOrganizationSettingsUseCase>(), c.get<RemoveOrganizationUseCase>(),
            c.get<OrganizationSwitcherService>(), c.get<MultiPollingService>(), c.get<ProfileCubit>(),
            c.get<PreferencesStore>(), c.get<DeleteTokenUseCase>(), c.get<DeleteSessionIdUseCase>(),
            c.get<DeleteCsrftokenUseCase>(),
        };
        return std::make_shared<OrganizationsCubit>(std::move(deps));
    });
    // Gives code that needs just the list interface the same OrganizationsCubit, so a second cubit
    // over the same organizations is not created.
    c.registerLazySingleton<OrganizationList>(
        [](DependencyContainer& c) { return std::shared_ptr<OrganizationList>(c.get<OrganizationsCubit>()); });
}

// Folders, pinned chats and services. Folder data has both a local and a remote source, so the
// repositories below receive one of each kind, while services have a remote source alone.
void registerExtensionApi(DependencyContainer& c)
{
    // The remote data sources look the shared client up themselves, on first use.
    c.registerFactory<FoldersRemoteDataSource>([](DependencyContainer&) { return std::make_shared<FoldersRemoteDataSource>(); });
    c.registerFactory<FolderItemsRemoteDataSource>(
        [](DependencyContainer&) { return std::make_shared<FolderItemsRemoteDataSource>(); });
    c.registerFactory<CorvaneServicesDataSource>(
        [](DependencyContainer&) { return std::make_shared<CorvaneServicesDataSourceImpl>(); });
    c.registerFactory<CorvaneServicesRepository>([](DependencyContainer& c) {
        return std::make_shared<CorvaneServicesRepositoryImpl>(c.get<CorvaneServicesDataSource>());
    });
    // The folder source and the membership source come with separate DAOs, FolderDao and
    // FolderItemDao, which work on the same AppDatabase.
    c.registerFactory<FolderRepository>([](DependencyContainer& c) {
        return std::make_shared<FolderRepositoryImpl>(c.get<FolderLocalDataSource>(), c.get<FoldersRemoteDataSource>(),
                                                      c.get<FolderMembershipLocalDataSource>());
    });
    // Takes both remote sources, for folder items and for folders. The FoldersRemoteDataSource
    // here is not the object FolderRepository gets, so nothing held in one is visible in the
    // other.
    c.registerFactory<FolderMembershipRepository>([](DependencyContainer& c) {
        return std::make_shared<FolderMembershipRepositoryImpl>(c.get<FolderItemsRemoteDataSource>(),
                                                                c.get<FoldersRemoteDataSource>(),
                                                                c.get<FolderMembershipLocalDataSource>());
    });
    // The one singleton in this group: the four pinned-chat use cases at the end share it, whereas
    // each folder use case gets a repository of its own. As a factory it would give every use case
    // separate state.
    c.registerLazySingleton<PinnedChatsRepository>([](DependencyContainer& c) {
        return std::make_shared<PinnedChatsRepositoryImpl>(c.get<FolderItemsRemoteDataSource>(),
                                                           c.get<PinnedChatsLocalDataSource>());
    });
    registerUseCase<GetServicesUseCase, CorvaneServicesRepository>(c);
    registerUseCase<GetServiceByIdUseCase, CorvaneServicesRepository>(c);
    registerUseCase<GetFoldersUseCase, FolderRepository>(c);
    registerUseCase<AddFolderUseCase, FolderRepository>(c);
    registerUseCase<UpdateFolderUseCase, FolderRepository>(c);
    registerUseCase<DeleteFolderUseCase, FolderRepository>(c);
    // These five name the membership repository, not FolderRepository. Each lookup also makes two
    // remote sources, a local source and its DAO.
    registerUseCase<GetAllFoldersItemsUseCase, FolderMembershipRepository>(c);
    registerUseCase<GetFolderIdsForChatUseCase, FolderMembershipRepository>(c);
    registerUseCase<SetFoldersForChatUseCase, FolderMembershipRepository>(c);
    registerUseCase<GetMembersForFolderUseCase, FolderMembershipRepository>(c);
    registerUseCase<RemoveAllMembershipsForFolderUseCase, FolderMembershipRepository>(c);
    registerUseCase<GetPinnedChatsUseCase, PinnedChatsRepository>(c);
    registerUseCase<PinChatUseCase, PinnedChatsRepository>(c);
    registerUseCase<UnpinChatUseCase, PinnedChatsRepository>(c);
    registerUseCase<UpdatePinnedChatOrderUseCase, PinnedChatsRepository>(c);
}

void registerHolders(DependencyContainer& c)
{
    // Each lookup makes a separate ThemeCubit, and the container keeps no reference to it. Whoever
    // needs one theme state across the program has to look it up once and pass that object on; the
    // preference store behind it is shared.
    c.registerFactory<ThemeCubit>(
        [](DependencyContainer& c) { return std::make_shared<ThemeCubit>(c.get<PreferencesStore>()); });
    // The same holds for SettingsCubit: two lookups give two holders over one PreferencesStore.
    c.registerFactory<SettingsCubit>(
        [](DependencyContainer& c) { return std::make_shared<SettingsCubit>(c.get<PreferencesStore>()); });
    // The HttpClientFactory is needed for this one call and is released by the container's caller,
    // here the temporary, when the statement ends. The client itself stays as a singleton.
    // Building it also builds the logger, the LogoutHook and the token storage if they do not
    // exist yet.
    c.registerLazySingleton<HttpClient>([](DependencyContainer& c) {
        return c.get<HttpClientFactory>()->buildShared(c.get<PreferencesStore>(), c.get<TokenStorage>());
    });
    // Every service object is new, but they all use the one DesktopNotificationFacility.
    c.registerFactory<LocalNotificationsService>([](DependencyContainer& c) {
        return std::make_shared<LocalNotificationsService>(c.get<DesktopNotificationFacility>());
    });
}

} // namespace

// The container is taken by reference and used again after the await, so it must outlive the
// returned task; the preferences pointer is copied into the coroutine. A null pointer makes
// registerSingletonAsync throw StateError when just the core group is registered. A second run on
// the same container throws as well, because the preference store is already built and cannot be
// replaced.
QCoro::Task<void> configureDependencies(DependencyContainer& container,
                                        std::shared_ptr<PreferencesStore> preferences)
{
    registerCore(container);
    // The one asynchronous entry: awaited before anything that is built
    // during registration. A copy, since QCoro's co_return moves from an
    // lvalue of another type.
    co_await container.registerSingletonAsync<PreferencesStore>(
        [preferences](DependencyContainer&) -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::shared_ptr<PreferencesStore>(preferences);
        });
    // The order of these groups does not matter for the types they name in each other's builders,
    // because none of those builders runs here. It would matter as soon as one group used
    // registerSingleton, which builds at once and needs its whole chain to be registered by then.
    registerPlatform(container);
    registerLocalStore(container);
    registerChatServer(container);
    registerChannelsAndDrafts(container);
    registerExtensionApi(container);
    registerAccounts(container);
    registerOrganizationHolders(container);
    registerRealTime(container);
    registerHolders(container);
    // Registering a type again replaces its builder as long as no instance exists, so for a type
    // named twice the later call wins.
    registerMessageContent(container);
}
