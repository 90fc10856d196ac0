/*
 * Sets up what a messenger test needs: one or more chat servers with known users and channels,
 * in-memory preferences and tokens, a database in its own directory, and one HTTP client shared by
 * the repositories. The constructor stores a token per server before it builds the client, then
 * selects the first server. select moves the global base URL and organization id to another
 * server, and makeCubit wires a MessengerCubit to whichever one is selected at that moment. The
 * destructor clears the globals again.
 */
#include "messenger_test_env.h"

#include "core/config/app_constants.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_adapters/organization_contexts.h"
#include "core/http_interceptors/logout_hook.h"
#include "app/registrations/organization_writers.h"
#include "data/all_chats/dao/folder_dao.h"
#include "data/all_chats/dao/folder_item_dao.h"
#include "data/all_chats/dao/pinned_chats_dao.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "data/all_chats/repositories_impl/folder_membership_repository_impl.h"
#include "data/all_chats/repositories_impl/folder_repository_impl.h"
#include "data/all_chats/repositories_impl/pinned_chats_repository_impl.h"
#include "data/channels/datasources/channels_data_source_impl.h"
#include "data/channels/repositories_impl/channels_repository_impl.h"
#include "data/database/app_database.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "domain/all_chats/usecases/add_folder_use_case.h"
#include "domain/all_chats/usecases/delete_folder_use_case.h"
#include "domain/all_chats/usecases/get_all_folders_items_use_case.h"
#include "domain/all_chats/usecases/get_folder_ids_for_chat_use_case.h"
#include "domain/all_chats/usecases/get_folders_use_case.h"
#include "domain/all_chats/usecases/get_pinned_chats_use_case.h"
#include "domain/all_chats/usecases/pin_chat_use_case.h"
#include "domain/all_chats/usecases/set_folders_for_chat_use_case.h"
#include "domain/all_chats/usecases/unpin_chat_use_case.h"
#include "domain/all_chats/usecases/update_folder_use_case.h"
#include "domain/all_chats/usecases/update_pinned_chat_order_use_case.h"
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"
#include "domain/channels/usecases/get_topics_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/update_messages_flags_narrow_use_case.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/profile/profile_cubit.h"
#include "core/logger/app_logger.h"
#include "services/real_time/multi_polling_service.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

MessengerServer::MessengerServer()
{
    devserver::Organization& org = organization();
    // Taken before the other users are added, because the id is what finds the demo user again
    // afterwards.
    demoId = fixture.demoUser->id;
    annId = org.addUser(QStringLiteral("ann@halvory.local"), QStringLiteral("Ann Lee"), QStringLiteral("pw-ann")).id;
    bobId = org.addUser(QStringLiteral("bob@halvory.local"), QStringLiteral("Bob Stone"), QStringLiteral("pw-bob")).id;
    // Looked up again by id after the two additions, so that the fixture's pointer refers to the
    // user as the organization stores it now.
    fixture.demoUser = org.userById(demoId);
    generalId = chat().addChannel(QStringLiteral("general")).id;
    randomId = chat().addChannel(QStringLiteral("random")).id;
    // Settings belong to a pair of user and channel. The demo user gets one channel left unmuted
    // and one muted, each with its own color, so tests have both kinds at hand.
    chat().channelState.settings(demoId, generalId).color = QStringLiteral("#76ce90");
    devserver::SubscriptionSettings& random = chat().channelState.settings(demoId, randomId);
    random.color = QStringLiteral("#e79ab5");
    random.isMuted = true;
}

qint64 MessengerServer::channelMessage(qint64 sender, qint64 channelId, const QString& topic, const QString& text,
                                       std::optional<qint64> timestamp)
{
    return chat().addStreamMessage(organization(), sender, channelId, topic, text, timestamp).id;
}

qint64 MessengerServer::directMessage(qint64 sender, QList<qint64> recipients, const QString& text,
                                      std::optional<qint64> timestamp)
{
    // The list was taken by value, so it can be moved on without a copy.
    return chat().addDirectMessage(organization(), sender, std::move(recipients), text, timestamp).id;
}

void MessengerServer::markRead(qint64 messageId)
{
    // Flags are kept per user, so this marks the message read for the demo user only. The id must
    // belong to a stored message, as the pointer is used directly.
    chat().message(messageId)->flags[demoId].insert(QStringLiteral("read"));
}

qint64 MessengerServer::recipientOf(qint64 messageId)
{
    // Gives tests the chat id the server assigned, to compare with the chat ids of a cubit. The
    // message has to exist here too.
    return chat().message(messageId)->recipientId;
}

QStringList MessengerServer::requests(const QString& path) const
{
    QStringList found;
    // Each entry is the method, a space and the target as it was sent, so a test can check both
    // with one string comparison.
    for (const DevServer::LoggedRequest& request : fixture.server->requestsTo(path))
        found << QString::fromUtf8(request.method + ' ' + request.rawTarget);
    return found;
}

MessengerTestEnv::MessengerTestEnv(int servers)
    : preferences(std::make_shared<MemoryPreferencesStore>()), secureStore(std::make_shared<MemorySecureStore>())
{
    // At least one server is needed, since the constructor ends with select(0).
    for (int i = 0; i < servers; ++i) {
        auto server = std::make_unique<MessengerServer>();
        // The key includes the server's URL, so several servers keep separate tokens in one store.
        // The value is the demo user's email and API key joined by a colon.
        secureStore->values.insert(SecureTokenStorage::buildKey(QStringLiteral("auth_token"), server->url()),
                                   server->fixture.demoUser->email + QLatin1Char(':')
                                       + server->fixture.demoUser->apiKey);
        // Comes after the token is written, because server is empty once it has been moved.
        m_servers.push_back(std::move(server));
    }
    // Wraps the same store that was filled above, so the client finds the tokens.
    auto tokens = std::make_shared<SecureTokenStorage>(secureStore);
    http = HttpClientFactory(std::make_shared<AppLogger>(), std::make_shared<LogoutHook>())
               .buildShared(preferences, tokens);
    auto users = std::make_shared<UsersRepositoryImpl>(std::make_shared<UsersRemoteDataSourceImpl>(http));
    // This one profile goes to each cubit made here, so what loadProfile fetches is visible to
    // them.
    profile = std::make_shared<ProfileCubit>(std::make_shared<GetOwnUserUseCase>(users),
                                             std::make_shared<UpdatePresenceUseCase>(users));
    m_database = std::make_shared<AppDatabase>(m_dir.filePath(QStringLiteral("app_database.sqlite")));
    select(0);
}

MessengerTestEnv::~MessengerTestEnv()
{
    // These values are static and would otherwise point the next test at a server that no longer
    // exists.
    AppConstants::setBaseUrl(QString());
    AppConstants::setSelectedOrganizationId(std::nullopt);
}

// Takes a zero-based index. The URL is written to the preferences and to AppConstants before the
// organization id changes, so code that reacts to the new id already finds the matching URL.
void MessengerTestEnv::select(int index)
{
    const QString url = server(index).url();
    preferences->setString(QStringLiteral("baseUrl"), url);
    AppConstants::setBaseUrl(url);
    // Ids start at 1: select(0) selects organization 1 and select(1) selects organization 2.
    AppConstants::setSelectedOrganizationId(index + 1);
    // Remembered for dependencies, which builds the folder data sources for this server.
    m_selected = index;
}

MessengerReadersFor MessengerTestEnv::readersFor()
{
    // The readers use the shared client and the same database as the cubits, so both work on the
    // same stored folders.
    return messengerReadersFor(std::make_shared<OrganizationContexts>(http), folderMirrors());
}

void MessengerTestEnv::loadProfile()
{
    // Waits until the request has finished, so the caller can go straight on to its checks.
    runTask(profile->getOwnUser());
}

FolderMirrors MessengerTestEnv::folderMirrors() const
{
    // The data sources are new on each call, but they read and write the one database, so separate
    // sets still see the same rows.
    return FolderMirrors{std::make_shared<FolderLocalDataSource>(std::make_shared<FolderDao>(m_database)),
                         std::make_shared<FolderMembershipLocalDataSource>(std::make_shared<FolderItemDao>(m_database)),
                         std::make_shared<PinnedChatsLocalDataSource>(std::make_shared<PinnedChatsDao>(m_database))};
}

MessengerCubitDependencies MessengerTestEnv::dependencies(std::shared_ptr<MultiPollingService> hub)
{
    auto messages = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(http),
                                                             std::make_shared<UsersRemoteDataSourceImpl>(http));
    auto channels = std::make_shared<ChannelsRepositoryImpl>(std::make_shared<ChannelsDataSourceImpl>(http));
    // The extension API of the organization selected now.
    const QString selected = server(m_selected).url();
    // The two extension data sources receive the URL as a fixed string. A test for another
    // organization therefore calls select first and builds its dependencies afterwards.
    auto itemsRemote = std::make_shared<FolderItemsRemoteDataSource>(http, selected);
    auto foldersRemote = std::make_shared<FoldersRemoteDataSource>(http, selected);
    // Shared by the folder and the membership repositories, so both work with the same local
    // record of which chats are in which folder.
    auto membershipLocal = std::make_shared<FolderMembershipLocalDataSource>(std::make_shared<FolderItemDao>(m_database));
    auto folders = std::make_shared<FolderRepositoryImpl>(
        std::make_shared<FolderLocalDataSource>(std::make_shared<FolderDao>(m_database)), foldersRemote,
        membershipLocal);
    auto membership = std::make_shared<FolderMembershipRepositoryImpl>(itemsRemote, foldersRemote, membershipLocal);
    // Pins go through the same remote folder items source as the memberships, but have their own
    // local table access.
    auto pins = std::make_shared<PinnedChatsRepositoryImpl>(
        itemsRemote, std::make_shared<PinnedChatsLocalDataSource>(std::make_shared<PinnedChatsDao>(m_database)));
    // Without a hub from the caller, an unconnected one with seven null collaborators fills the
    // place. A test that wants to work with the hub passes its own and keeps a pointer to it.
    if (!hub)
        hub = std::make_shared<MultiPollingService>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The values are matched by position, so they have to follow the field order of
    // MessengerCubitDependencies.
    return MessengerCubitDependencies{
        std::make_shared<AddFolderUseCase>(folders),
        std::make_shared<GetFoldersUseCase>(folders),
        std::make_shared<UpdateFolderUseCase>(folders),
        std::make_shared<DeleteFolderUseCase>(folders),
        std::make_shared<GetMessagesUseCase>(messages),
        std::make_shared<GetTopicsUseCase>(channels),
        hub,
        std::make_shared<PinChatUseCase>(pins),
        std::make_shared<UnpinChatUseCase>(pins),
        std::make_shared<GetPinnedChatsUseCase>(pins),
        std::make_shared<SetFoldersForChatUseCase>(membership),
        std::make_shared<GetFolderIdsForChatUseCase>(membership),
        std::make_shared<UpdatePinnedChatOrderUseCase>(pins),
        profile,
        std::make_shared<GetSubscribedChannelsUseCase>(channels),
        std::make_shared<GetAllFoldersItemsUseCase>(membership),
        std::make_shared<UpdateMessagesFlagsNarrowUseCase>(messages),
    };
}

std::unique_ptr<MessengerCubit> MessengerTestEnv::makeCubit(std::shared_ptr<MultiPollingService> hub,
                                                            std::chrono::milliseconds foldersPollInterval)
{
    // Each call creates new repositories, while the client, profile and database stay shared. The
    // servers belong to this environment, so it has to outlive a cubit that still sends requests.
    return std::make_unique<MessengerCubit>(dependencies(std::move(hub)), foldersPollInterval);
}

QList<qint64> chatIds(const QList<ChatEntity>& chats)
{
    // Keeps the order of the chats, so a comparison also checks how they are sorted.
    QList<qint64> ids;
    for (const ChatEntity& chat : chats)
        ids << chat.chatId;
    return ids;
}
