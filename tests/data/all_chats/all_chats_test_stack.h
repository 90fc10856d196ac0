/*
 * Wires the folder, membership and pin data sources of a test to one shared database and to the
 * HTTP client and URL of one test environment. What a repository writes through a local source can
 * therefore be read back with plain SQL through rows(). A test builds the stack from a live
 * environment and hands its members to the repositories under test.
 */
#pragma once

#include "../corvane/extension_test_env.h"

#include "data/all_chats/dao/folder_dao.h"
#include "data/all_chats/dao/folder_item_dao.h"
#include "data/all_chats/dao/pinned_chats_dao.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "data/database/app_database.h"
#include "support/task_helpers.h"

#include <SQLiteCpp/SQLiteCpp.h>

// The data sources of the folder family over one test environment.
struct AllChatsTestStack {
    // A null database means the environment's own. Passing another one swaps only the mirror,
    // while the remote sources keep talking to the same server.
    explicit AllChatsTestStack(ExtensionTestEnv& env, std::shared_ptr<AppDatabase> database = nullptr)
        : db(database ? database : env.database()),
          folderLocal(std::make_shared<FolderLocalDataSource>(std::make_shared<FolderDao>(db))),
          membershipLocal(std::make_shared<FolderMembershipLocalDataSource>(std::make_shared<FolderItemDao>(db))),
          pinnedLocal(std::make_shared<PinnedChatsLocalDataSource>(std::make_shared<PinnedChatsDao>(db))),
          foldersRemote(std::make_shared<FoldersRemoteDataSource>(env.http, env.url())),
          itemsRemote(std::make_shared<FolderItemsRemoteDataSource>(env.http, env.url()))
    {
    }

    // The first column of every row of a constant query, as text.
    QStringList rows(const char* sql)
    {
        // Only the pointer is captured, so the text must outlive the read, as a string literal
        // does. Further columns are dropped, so callers join values with ||.
        return runTask(db->read<QStringList>([sql](SQLite::Database& connection) {
            SQLite::Statement query(connection, sql);
            QStringList found;
            while (query.executeStep())
                found << QString::fromStdString(query.getColumn(0).getString());
            return found;
        }));
    }

    // Declared first because members are initialised in declaration order and the local sources
    // are built from it.
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<FolderLocalDataSource> folderLocal;
    std::shared_ptr<FolderMembershipLocalDataSource> membershipLocal;
    std::shared_ptr<PinnedChatsLocalDataSource> pinnedLocal;
    std::shared_ptr<FoldersRemoteDataSource> foldersRemote;
    std::shared_ptr<FolderItemsRemoteDataSource> itemsRemote;
};
