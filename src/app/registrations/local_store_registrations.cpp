/*
 * Registers the token storage and the local side of folders, pinned chats and organizations. The
 * folder and pin chains run from data source to dao to AppDatabase, and the repositories in
 * registerExtensionApi take the data sources from here. Daos and sources are made anew for each
 * request, but the database under them is one instance.
 */
#include "app/registrations/local_store_registrations.h"

#include "core/dependency_injection/dependency_container.h"
#include "data/all_chats/dao/folder_dao.h"
#include "data/all_chats/dao/folder_item_dao.h"
#include "data/all_chats/dao/pinned_chats_dao.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "services/token_storage/secure_store.h"
#include "services/token_storage/secure_token_storage.h"

void registerLocalStore(DependencyContainer& c)
{
    // One token storage for the program, so the shared HttpClient and others that ask for
    // TokenStorage work with the same object.
    c.registerLazySingleton<TokenStorage>(
        [](DependencyContainer& c) { return std::make_shared<SecureTokenStorage>(c.get<SecureStore>()); });
    c.registerFactory<FolderDao>([](DependencyContainer& c) { return std::make_shared<FolderDao>(c.get<AppDatabase>()); });
    c.registerFactory<FolderItemDao>(
        [](DependencyContainer& c) { return std::make_shared<FolderItemDao>(c.get<AppDatabase>()); });
    c.registerFactory<PinnedChatsDao>(
        [](DependencyContainer& c) { return std::make_shared<PinnedChatsDao>(c.get<AppDatabase>()); });
    // No data source is put over this dao here, so users of the organizations table take the dao
    // itself.
    c.registerFactory<OrganizationsDao>(
        [](DependencyContainer& c) { return std::make_shared<OrganizationsDao>(c.get<AppDatabase>()); });
    c.registerFactory<FolderLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<FolderLocalDataSource>(c.get<FolderDao>()); });
    // Folder contents have their own dao, apart from the FolderDao that serves the folders
    // themselves.
    c.registerFactory<FolderMembershipLocalDataSource>([](DependencyContainer& c) {
        return std::make_shared<FolderMembershipLocalDataSource>(c.get<FolderItemDao>());
    });
    c.registerFactory<PinnedChatsLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<PinnedChatsLocalDataSource>(c.get<PinnedChatsDao>()); });
}
