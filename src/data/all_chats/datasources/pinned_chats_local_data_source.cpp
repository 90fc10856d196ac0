/*
 * Replaces the mirrored pins of one folder, within one organization, by the list given. The delete
 * is awaited before the batch write, so pins absent from the list disappear and an empty list
 * leaves the folder with none.
 */
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"

#include "data/all_chats/dao/pinned_chats_dao.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"

PinnedChatsLocalDataSource::PinnedChatsLocalDataSource(std::shared_ptr<PinnedChatsDao> dao)
    : m_dao(std::move(dao))
{
}

QCoro::Task<void> PinnedChatsLocalDataSource::syncFolderPins(QString folderUuid, qint64 organizationId,
                                                             QList<PinnedChatEntity> pins)
{
    // folderUuid is not moved here, since each row below needs it.
    co_await m_dao->deleteFolderPins(folderUuid, organizationId);
    QList<PinnedChat> rows;
    rows.reserve(pins.size());
    for (const PinnedChatEntity& pin : pins) {
        PinnedChat row;
        row.uuid = pin.id;
        row.folderUuid = folderUuid;
        row.orderIndex = pin.orderIndex;
        row.chatId = pin.chatId;
        // An invalid QDateTime is stored as no value, so a missing pin time stays distinct from a
        // real one.
        row.pinnedAt = pin.pinnedAt.isValid() ? std::optional<QDateTime>(pin.pinnedAt) : std::nullopt;
        row.updatedAt = pin.updatedAt;
        row.organizationId = organizationId;
        rows.append(std::move(row));
    }
    co_await m_dao->upsertPins(std::move(rows));
}
