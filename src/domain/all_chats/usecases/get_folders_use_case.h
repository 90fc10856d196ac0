/*
 * Declares a one-call coroutine wrapper around reading an organization's folders.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

class FolderRepository;
struct FolderEntity;

// The organization's folders, in the server's order.
class GetFoldersUseCase {
public:
    explicit GetFoldersUseCase(std::shared_ptr<FolderRepository> repository);

    // Callers that await the list need the full FolderEntity header.
    QCoro::Task<QList<FolderEntity>> call(qint64 organizationId);

private:
    std::shared_ptr<FolderRepository> m_repository;
};
