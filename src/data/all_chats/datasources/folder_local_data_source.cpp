/*
 * Turns folder entities into database rows and hands them to the DAO, which runs the statements. A
 * full replacement clears the organization's rows and then reuses the single-folder write, so both
 * paths store a folder the same way.
 */
#include "data/all_chats/datasources/folder_local_data_source.h"

#include "core/enums/enum_table.h"
#include "data/all_chats/dao/folder_dao.h"
#include "domain/all_chats/entities/folder_entity.h"

FolderLocalDataSource::FolderLocalDataSource(std::shared_ptr<FolderDao> dao)
    : m_dao(std::move(dao))
{
}

QCoro::Task<void> FolderLocalDataSource::add(FolderEntity folder, qint64 organizationId)
{
    Folder row;
    row.uuid = folder.uuid;
    row.title = folder.title;
    // rgba() is unsigned 32-bit, so widening it to qint64 keeps it positive: opaque black,
    // 0xFF000000, is stored as 4278190080.
    row.backgroundColorValue = qint64(folder.backgroundColor.rgba());
    row.unreadMessages = OrderedIdSet::fromList(folder.unreadMessages);
    row.systemType = enumName(folder.systemType);
    row.organizationId = organizationId;
    co_await m_dao->insertFolder(std::move(row));
}

QCoro::Task<void> FolderLocalDataSource::replaceAll(QList<FolderEntity> folders, qint64 organizationId)
{
    co_await m_dao->deleteByOrganization(organizationId);
    for (const FolderEntity& folder : folders)
        co_await add(folder, organizationId);
}

QCoro::Task<void> FolderLocalDataSource::remove(QString uuid)
{
    co_await m_dao->deleteByUuid(std::move(uuid));
}
