/*
 * Passes the calls of the per-chat folder membership cache straight to the DAO, awaiting each one
 * so that its errors reach the caller. No rule is applied here: an empty folder list goes through
 * unchanged, and the repositories decide which failures may be ignored.
 */
#include "data/all_chats/datasources/folder_membership_local_data_source.h"

#include "data/all_chats/dao/folder_item_dao.h"

FolderMembershipLocalDataSource::FolderMembershipLocalDataSource(std::shared_ptr<FolderItemDao> dao)
    : m_dao(std::move(dao))
{
}

QCoro::Task<QStringList> FolderMembershipLocalDataSource::getFolderUuidsForChat(qint64 chatId, qint64 organizationId)
{
    co_return co_await m_dao->getFolderUuidsForChat(chatId, organizationId);
}

QCoro::Task<void> FolderMembershipLocalDataSource::setChatFolders(qint64 chatId, QStringList folderUuids,
                                                                  qint64 organizationId)
{
    co_await m_dao->setChatFolders(chatId, std::move(folderUuids), organizationId);
}

// Takes no organization, so the folder uuid alone selects what is forgotten.
QCoro::Task<void> FolderMembershipLocalDataSource::removeFolder(QString folderUuid)
{
    co_await m_dao->removeFolder(std::move(folderUuid));
}

QCoro::Task<void> FolderMembershipLocalDataSource::keepOnlyFolders(qint64 organizationId, QStringList folderUuids)
{
    co_await m_dao->keepOnlyFolders(organizationId, std::move(folderUuids));
}
