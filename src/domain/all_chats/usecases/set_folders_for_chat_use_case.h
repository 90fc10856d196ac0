#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

class FolderMembershipRepository;

// Places the chat in exactly the wanted (non-system) folders.
class SetFoldersForChatUseCase {
public:
    explicit SetFoldersForChatUseCase(std::shared_ptr<FolderMembershipRepository> repository);

    QCoro::Task<void> call(qint64 chatId, QStringList folderUuids);

private:
    std::shared_ptr<FolderMembershipRepository> m_repository;
};
