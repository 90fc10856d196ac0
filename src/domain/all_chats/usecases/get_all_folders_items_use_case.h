#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

class FolderMembershipRepository;
struct FolderItemEntity;

// The items of all folders, in the server's order.
class GetAllFoldersItemsUseCase {
public:
    explicit GetAllFoldersItemsUseCase(std::shared_ptr<FolderMembershipRepository> repository);

    QCoro::Task<QList<FolderItemEntity>> call();

private:
    std::shared_ptr<FolderMembershipRepository> m_repository;
};
