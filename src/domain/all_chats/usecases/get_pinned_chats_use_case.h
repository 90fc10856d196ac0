#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

class PinnedChatsRepository;
struct PinnedChatEntity;

// The pins of a folder, in the server's order.
class GetPinnedChatsUseCase {
public:
    explicit GetPinnedChatsUseCase(std::shared_ptr<PinnedChatsRepository> repository);

    QCoro::Task<QList<PinnedChatEntity>> call(QString folderUuid);

private:
    std::shared_ptr<PinnedChatsRepository> m_repository;
};
