#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

class PinnedChatsDao;
struct PinnedChatEntity;

// The local mirror of the pins of each folder.
class PinnedChatsLocalDataSource {
public:
    explicit PinnedChatsLocalDataSource(std::shared_ptr<PinnedChatsDao> dao);

    // Deletes the folder's pins of the organization, then writes the given
    // pins in one batch (its own transaction; a failing batch leaves none).
    QCoro::Task<void> syncFolderPins(QString folderUuid, qint64 organizationId, QList<PinnedChatEntity> pins);

private:
    std::shared_ptr<PinnedChatsDao> m_dao;
};
