#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class PinnedChatsRepository;

// Moves a pin to a new place among the folder's pins.
class UpdatePinnedChatOrderUseCase {
public:
    explicit UpdatePinnedChatOrderUseCase(std::shared_ptr<PinnedChatsRepository> repository);

    QCoro::Task<void> call(QString folderItemUuid, QString folderUuid, qint64 orderIndex);

private:
    std::shared_ptr<PinnedChatsRepository> m_repository;
};
