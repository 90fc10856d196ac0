#pragma once

#include "data/all_chats/tables/folder.h"

#include <QCoro/QCoroTask>
#include <memory>

class AppDatabase;

// Writes the folders table (a cache of the server's folders; never read back).
class FolderDao {
public:
    explicit FolderDao(std::shared_ptr<AppDatabase> database);

    // INSERT OR REPLACE of all six columns: a row with the same uuid, of any
    // organization, is replaced. Gives the SQLite row id.
    QCoro::Task<qint64> insertFolder(Folder folder);
    QCoro::Task<void> deleteByOrganization(qint64 organizationId);
    QCoro::Task<void> deleteByUuid(QString uuid);

private:
    std::shared_ptr<AppDatabase> m_database;
};
