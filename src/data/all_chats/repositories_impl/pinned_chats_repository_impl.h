#pragma once

#include "domain/all_chats/repositories/pinned_chats_repository.h"

#include <memory>
#include <optional>

class FolderItemsRemoteDataSource;
class PinnedChatsLocalDataSource;

// Pins are folder items with a pin time. Every change ends by reading the
// folder's pins again, which mirrors them into the local table (under the
// organization it was made for, else the selected one, -1 when none). A failing mirror write goes to the
// debug inspection hook and does not fail the read: the table is never read
// back and the server has answered.
class PinnedChatsRepositoryImpl : public PinnedChatsRepository {
public:
    PinnedChatsRepositoryImpl(std::shared_ptr<FolderItemsRemoteDataSource> items,
                              std::shared_ptr<PinnedChatsLocalDataSource> local,
                              std::optional<qint64> organizationId = std::nullopt);

    QCoro::Task<QList<PinnedChatEntity>> getPinnedChats(QString folderUuid) override;
    QCoro::Task<void> pinChat(qint64 chatId, QString folderUuid) override;
    QCoro::Task<void> unpinChat(qint64 chatId, QString folderUuid) override;
    QCoro::Task<void> updatePinnedChatOrder(QString folderItemUuid, QString folderUuid, qint64 orderIndex) override;

private:
    std::shared_ptr<FolderItemsRemoteDataSource> m_items;
    std::shared_ptr<PinnedChatsLocalDataSource> m_local;
    std::optional<qint64> m_organizationId;
};
