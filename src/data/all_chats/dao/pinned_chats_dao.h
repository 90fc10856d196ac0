#pragma once

#include "data/all_chats/tables/pinned_chat.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

class AppDatabase;

// The statements of the pinned chats mirror (pinned_chats; never read back).
class PinnedChatsDao {
public:
    explicit PinnedChatsDao(std::shared_ptr<AppDatabase> database);

    QCoro::Task<void> deleteFolderPins(QString folderUuid, qint64 organizationId);
    // One transaction. A row that meets a stored one on its uuid or on its
    // folder and chat replaces it, so a chat listed twice, or a stale row of
    // another organization, cannot make the batch fail: the last one wins.
    QCoro::Task<void> upsertPins(QList<PinnedChat> pins);

private:
    std::shared_ptr<AppDatabase> m_database;
};
