/*
 * Wires messages, users and recent direct chats from their data sources up to their use cases.
 * Messages and users end in the shared HttpClient, while recent direct chats end in the local
 * AppDatabase and make no use of the client here. The layers are factories that look up the layer
 * below when they are built, so two use cases get separate repository objects and meet only in the
 * client or the database. Nothing is built during the call itself.
 */
#include "app/registrations/chat_server_registrations.h"

#include "app/registrations/register_use_case.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client.h"
#include "data/database/app_database.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/dao/recent_dm_dao.h"
#include "data/users/datasources/recent_dm_data_source.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/recent_dm_repository_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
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
#include "domain/messages/usecases/upload_file_use_case.h"
#include "domain/users/usecases/add_recent_dm_use_case.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/get_recent_dms_use_case.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "domain/users/usecases/get_user_presence_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "domain/users/usecases/set_typing_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"

void registerChatServer(DependencyContainer& c)
{
    // The client behind this source pins each request to the organization current when the request
    // is made, so a source kept across a switch follows the selection.
    c.registerFactory<MessagesDataSource>(
        [](DependencyContainer& c) { return std::make_shared<MessagesDataSourceImpl>(c.get<HttpClient>()); });
    c.registerFactory<UsersRemoteDataSource>(
        [](DependencyContainer& c) { return std::make_shared<UsersRemoteDataSourceImpl>(c.get<HttpClient>()); });
    // Messages need the users source as well as their own. It is taken from the data source layer,
    // not through UsersRepository, so the two repositories do not depend on each other.
    c.registerFactory<MessagesRepository>([](DependencyContainer& c) {
        return std::make_shared<MessagesRepositoryImpl>(c.get<MessagesDataSource>(), c.get<UsersRemoteDataSource>());
    });
    // Gets its own UsersRemoteDataSource, a different object from the one inside a
    // MessagesRepository, because the source is a factory. State kept in one source object would
    // not be seen by the other.
    c.registerFactory<UsersRepository>(
        [](DependencyContainer& c) { return std::make_shared<UsersRepositoryImpl>(c.get<UsersRemoteDataSource>()); });
    // AppDatabase is a lazy singleton, so each dao made here works on the same database object,
    // and the first dao asked for may be what creates it.
    c.registerFactory<RecentDmDao>([](DependencyContainer& c) { return std::make_shared<RecentDmDao>(c.get<AppDatabase>()); });
    // Registered under its concrete class, with no interface in between, unlike the remote sources
    // above.
    c.registerFactory<RecentDmLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<RecentDmLocalDataSource>(c.get<RecentDmDao>()); });
    c.registerFactory<RecentDmRepository>(
        [](DependencyContainer& c) { return std::make_shared<RecentDmRepositoryImpl>(c.get<RecentDmLocalDataSource>()); });
    // Each line pairs a use case with the repository it is built on. Asking for
    // SendMessageUseCase, for example, runs the MessagesRepository lambda, which runs the lambdas
    // of both remote sources, and these share one HttpClient.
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
    // The use cases about people, presence and typing rest on UsersRepository.
    registerUseCase<GetAllPresencesUseCase, UsersRepository>(c);
    registerUseCase<GetOwnUserUseCase, UsersRepository>(c);
    registerUseCase<GetUserByIdUseCase, UsersRepository>(c);
    registerUseCase<GetUserPresenceUseCase, UsersRepository>(c);
    registerUseCase<GetUsersUseCase, UsersRepository>(c);
    registerUseCase<SetTypingUseCase, UsersRepository>(c);
    registerUseCase<UpdatePresenceUseCase, UsersRepository>(c);
    // Uploading belongs to MessagesRepository, although the line stands after the user use cases.
    registerUseCase<UploadFileUseCase, MessagesRepository>(c);
    // These two reach the local database through the source and the dao, so they read and write
    // recent chats without a request to the server.
    registerUseCase<AddRecentDmUseCase, RecentDmRepository>(c);
    registerUseCase<GetRecentDmsUseCase, RecentDmRepository>(c);
}
