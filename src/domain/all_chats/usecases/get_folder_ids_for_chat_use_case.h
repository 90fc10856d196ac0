#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

class FolderMembershipRepository;

// The uuids of the folders that hold the chat.
class GetFolderIdsForChatUseCase {
public:
    explicit GetFolderIdsForChatUseCase(std::shared_ptr<FolderMembershipRepository> repository);

    QCoro::Task<QStringList> call(qint64 chatId);

private:
    std::shared_ptr<FolderMembershipRepository> m_repository;
};
