/*
 * Runs folder reads and changes against the server, then copies the outcome into the local folder
 * mirror and the membership cache. The server call is awaited outside any try block, so its
 * failure ends the operation with local data untouched. Each local step has a try block of its own
 * and only reports its failure. The folders returned to the caller are built from the server's
 * answer, not from the request or the mirror.
 */
#include "data/all_chats/repositories_impl/folder_repository_impl.h"

#include "core/config/app_constants.h"
#include "core/utils/debug_inspection.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/dto/create_folder_dto.h"
#include "data/all_chats/dto/folder_dto.h"
#include "data/all_chats/dto/update_folder_dto.h"
#include "domain/all_chats/entities/create_folder_entity.h"
#include "domain/all_chats/entities/delete_folder_entity.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "domain/all_chats/entities/update_folder_entity.h"

FolderRepositoryImpl::FolderRepositoryImpl(std::shared_ptr<FolderLocalDataSource> local,
                                           std::shared_ptr<FoldersRemoteDataSource> remote,
                                           std::shared_ptr<FolderMembershipLocalDataSource> membership,
                                           std::optional<qint64> organizationId)
    : m_local(std::move(local)), m_remote(std::move(remote)), m_membership(std::move(membership)),
      m_organizationId(organizationId)
{
}

// The organization passed in only keys the local rows. The list itself comes from the server
// m_remote was built for, so the caller must pass that server's organization.
QCoro::Task<QList<FolderEntity>> FolderRepositoryImpl::getFolders(qint64 organizationId)
{
    const QList<FolderDto> records = co_await m_remote->getAll();
    QList<FolderEntity> folders;
    QStringList uuids;
    folders.reserve(records.size());
    for (const FolderDto& record : records) {
        folders.append(record.toEntity());
        // Collects every fetched folder, the system one included, as the list of folders whose
        // memberships are kept.
        uuids << record.uuid;
    }
    try {
        co_await m_local->replaceAll(folders, organizationId);
    } catch (...) {
        DebugInspection::report(QStringLiteral("FolderRepositoryImpl.getFolders: mirror"), std::current_exception());
    }
    // In its own try block, so that a failed mirror write does not keep the membership cache from
    // being pruned. An empty server list gives an empty keep list, which drops all of the
    // organization's memberships.
    try {
        co_await m_membership->keepOnlyFolders(organizationId, uuids);
    } catch (...) {
        DebugInspection::report(QStringLiteral("FolderRepositoryImpl.getFolders: membership cache"),
                                std::current_exception());
    }
    co_return folders;
}

QCoro::Task<FolderEntity> FolderRepositoryImpl::addFolder(CreateFolderEntity folder)
{
    // The organization the request goes to, as it is made: the mirror keeps
    // the folder there even when another organization is current by the answer.
    const qint64 organizationId = m_organizationId.value_or(AppConstants::selectedOrganizationIdOrNone());
    CreateFolderDto request = toDto(folder);
    const FolderDto created = co_await m_remote->add(std::move(request));
    const FolderEntity entity = created.toEntity();
    try {
        co_await m_local->add(entity, organizationId);
    } catch (...) {
        DebugInspection::report(QStringLiteral("FolderRepositoryImpl.addFolder: mirror"), std::current_exception());
    }
    co_return entity;
}

QCoro::Task<FolderEntity> FolderRepositoryImpl::updateFolder(UpdateFolderEntity folder)
{
    // Fixed before the request is awaited, for the same reason as in addFolder.
    const qint64 organizationId = m_organizationId.value_or(AppConstants::selectedOrganizationIdOrNone());
    UpdateFolderDto request = toDto(folder);
    const FolderEntity changed = co_await m_remote->update(folder.uuid, std::move(request));
    try {
        // The mirror's add replaces the row with the same uuid, so an update needs no statement of
        // its own, and a folder not mirrored yet is simply written.
        co_await m_local->add(changed, organizationId);
    } catch (...) {
        DebugInspection::report(QStringLiteral("FolderRepositoryImpl.updateFolder: mirror"), std::current_exception());
    }
    co_return changed;
}

// Needs no organization: both local steps find their rows by the folder uuid alone.
QCoro::Task<void> FolderRepositoryImpl::deleteFolder(DeleteFolderEntity folder)
{
    co_await m_remote->remove(folder.uuid);
    try {
        co_await m_local->remove(folder.uuid);
    } catch (...) {
        DebugInspection::report(QStringLiteral("FolderRepositoryImpl.deleteFolder: mirror"), std::current_exception());
    }
    // Runs even when the mirror row could not be deleted; otherwise the cache would go on naming a
    // folder the server no longer has.
    try {
        co_await m_membership->removeFolder(folder.uuid);
    } catch (...) {
        DebugInspection::report(QStringLiteral("FolderRepositoryImpl.deleteFolder: membership cache"),
                                std::current_exception());
    }
}
